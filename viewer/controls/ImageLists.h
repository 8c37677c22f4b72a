// The pictures of the trees, the part list, the toolbar and the hotspots, drawn in code.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

// The tree pictures by number (2 is a spare).
namespace TreePicture {
inline constexpr int Series = 1;      // yellow folder
inline constexpr int Root = 3;        // small house
inline constexpr int Catalogue = 4;   // multicoloured emblem
inline constexpr int Chapter = 5;     // blank page
inline constexpr int Drawing = 6;     // document with pen
}

namespace ImageLists {
// The tree pictures, indexed by TreePicture.
QList<QIcon> ImageList1();
// Part-list marks: 1 in the basket, 2 not in the basket.
QList<QIcon> ImageList5();
// Toolbar picture for a button key ("refesh", "Normal", "ViewL", "ViewS", "Query", "Option", "Quit").
QIcon ToolbarIcon(const QString& key);
// The hotspot marker, 20 x 20 pixels.
QImage HotspotMarker();
}
