// Writes small Windows metafiles (placeable WMF and EMF) of filled shapes: test pictures and demo drawings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace metafile {

struct Shape {
    enum Kind { Rectangle, Ellipse, Text } kind = Rectangle;
    int left = 0, top = 0, right = 0, bottom = 0;   // in pixels of the picture at its natural size
    uint32_t rgb = 0;                              // 0xRRGGBB, filled and outlined in this colour
    std::string text;                              // Text: bytes in the font's character set, written from
                                                   // left, top; bottom - top high
    std::string font = "Arial";                    // Text: face name (WMF)
    int charset = 0;                               // Text: LOGFONT character set (0 ANSI, 2 Symbol, 134 GB2312)
};

// Where a WMF's drawing lies in its own coordinates, as other writers lay it out.
struct WmfLayout {
    int originX = 0, originY = 0;   // logical origin of the frame, in pixels (drawn in twips)
    bool placeable = true;          // false: a standard metafile without the 22-byte placeable header
    bool anisotropic = false;       // sets the anisotropic mapping mode, as drawing programs do
};

// A placeable WMF whose frame is width x height pixels (at 96 per inch; drawn in twips).
std::string Wmf(int width, int height, const std::vector<Shape>& shapes, const WmfLayout& layout = {});
// An EMF whose frame is width x height pixels (at 96 per inch; drawn in pixels). Text shapes are left out.
std::string Emf(int width, int height, const std::vector<Shape>& shapes);

} // namespace metafile
