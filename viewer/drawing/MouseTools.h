// Mouse actions on the drawing: a press under the current tool (normal, zoom in, zoom out), and what users
// of viewers expect besides: the wheel with Ctrl zooms by a tenth, dragging pans a picture larger than the
// view (the normal tool's left button, or the middle button), and zooming keeps the point under the cursor.
#pragma once

#include <cstdint>

class frmExplore;

namespace MouseTools {

// The values of ModExplor::MouseTool.
inline constexpr int16_t Normal = 1;
inline constexpr int16_t ZoomIn = 2;
inline constexpr int16_t ZoomOut = 3;

// A press on the picture at (x, y) twips inside it: the right button returns to the normal tool; the left
// button zooms under the zoom tools, keeping the pressed point under the cursor; every press re-places the
// hotspots and hides the highlight.
void PicturePressed(frmExplore& frm, int button, float x, float y);

// Checks the toolbar button of the current mouse tool.
void ShowActiveTool(frmExplore& frm);

// Watches the drawing area for the wheel and the drags.
void Install(frmExplore& frm);

} // namespace MouseTools
