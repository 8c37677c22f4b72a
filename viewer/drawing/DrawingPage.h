// The drawing page of a book-tree drawing node: the part list, one hotspot per row over the callouts,
// the title and the picture fitted into the drawing area.
#pragma once

#include <QString>

class Connection;
class QTreeWidgetItem;
class ReportList;
class frmExplore;

namespace DrawingPage {

// The part list's columns as sub-items (column k is sub-item k - 1; column 1 is the row text).
enum SubItem {
    PartNumber = 1, Name, Quantity, Unit, UnitPrice, TotalPrice, UnitWeight, TotalWeight, Assembly, RowNumber, X, Y
};
inline constexpr int ColumnCount = 13;

// A hotspot's corner lies this many pixels left of and above its callout.
inline constexpr int HotspotOffsetPixels = 8;
// Where a part without a callout (serial number 0) parks its hotspot, and what its "x" and "y" cells say.
inline constexpr float ParkedTwips = -30;

// Mouse buttons as the events number them.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

// A book-tree node that shows a drawing page (tag "D1").
bool IsDrawingNode(const QTreeWidgetItem* node);

// A hotspot's tooltip: figure number, part number, name, quantity and unit price of its row, each after the
// list's heading of that column.
QString HotspotTooltip(const ReportList& list, int row);

// Empties the page: no rows, columns, hotspots, highlight, title, picture or notice.
void Clear(frmExplore& frm);

// Clears the page and, for a drawing node selected in TVbook, builds it from the open catalogue.
void Load(frmExplore& frm);

// The picture file of a drawing row's 文件 inside the catalogue folder: its last four characters become
// ".rs_", a name differing only in letter case is accepted, and a name that would leave the folder
// (an absolute path or a ".." part) gives "" as a missing file does.
QString PictureFile(const QString& catalogueFolder, const QString& file);
// The picture file of a drawing by its drawing row; "" without a drawing row or a file.
QString DrawingPictureFile(Connection& connection, const QString& catalogueFolder, const QString& drawingNumber);

} // namespace DrawingPage
