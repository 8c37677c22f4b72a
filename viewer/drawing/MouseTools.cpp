/*
 * Implements the drawing area's mouse behaviour: a press on the picture under the current
 * ModExplor::MouseTool, zooming with Ctrl and the wheel, and panning by dragging. One event filter
 * object, owned by the window and installed on both imgMain and S1's viewport, holds the drag
 * button, the last global cursor position and the wheel total that are not yet used. The wheel and
 * the press both zoom through KeepingPoint, which notes the picture point under the cursor before
 * the zoom and sets the scroll bars again afterwards. Install must run before any wheel turn or
 * drag can be handled.
 */
#include "drawing/MouseTools.h"
#include "ModExplor.h"
#include "catalogue/frmExplore.h"
#include "controls/KeyedToolbar.h"
#include "controls/PictureBox.h"
#include "controls/ScrollArea.h"
#include "controls/Twips.h"
#include "drawing/DrawingPage.h"
#include "drawing/Zoom.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace MouseTools {

namespace {
// One notch of a mouse wheel; finer wheels add up to it.
constexpr int kWheelNotch = 120;

// The scroll bars' values, in pixels, are how far the picture has scrolled past the viewport's
// top-left corner, so adding them turns viewport pixels into picture pixels.
QPoint ScrollOffset(const frmExplore& frm)
{
    return {frm.S1->horizontalScrollBar()->value(), frm.S1->verticalScrollBar()->value()};
}

// Runs a zoom, then scrolls so that the picture's point that was at `at` (pixels of the viewport) is there
// again. The picture grows from its top-left corner, so that point moves by the zoom's factor.
template <class ZoomStep> void KeepingPoint(frmExplore& frm, QPoint at, ZoomStep zoom)
{
    // Read before the zoom, because resizing the picture can change the scroll bars' ranges and
    // values.
    const QPointF onPicture = QPointF(at + ScrollOffset(frm));
    const float w0 = frm.imgMain->Width(), h0 = frm.imgMain->Height();
    zoom();
    // A picture with no width or height before the zoom gives no factor, so the scroll is left as
    // the zoom set it, which also avoids a division by zero.
    if (w0 <= 0 || h0 <= 0) return;
    // Example: a width going from 1000 to 1100 moves a picture point at x 400 to 440; with the
    // cursor at viewport x 100, the horizontal bar is set to 340.
    const QPointF moved(onPicture.x() * frm.imgMain->Width() / w0, onPicture.y() * frm.imgMain->Height() / h0);
    // QScrollBar clamps the value to its range, so near the picture's edges the point can end up
    // away from the cursor.
    frm.S1->horizontalScrollBar()->setValue(static_cast<int>(std::lround(moved.x() - at.x())));
    frm.S1->verticalScrollBar()->setValue(static_cast<int>(std::lround(moved.y() - at.y())));
}

// Panning is only started when at least one bar can move. A picture that fits the view never gets
// the closed-hand cursor.
bool PictureLargerThanView(const frmExplore& frm)
{
    return frm.S1->horizontalScrollBar()->maximum() > 0 || frm.S1->verticalScrollBar()->maximum() > 0;
}

// Owned by the window through QObject parenting, so it is deleted with the window.
class DrawingAreaFilter : public QObject {
public:
    DrawingAreaFilter(frmExplore& frm) : QObject(&frm), frm_(frm) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Wheel: return Wheel(watched, static_cast<QWheelEvent*>(event));
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The middle button pans under any tool, and the left button pans only under the
            // Normal tool. Under the zoom tools a left press is left to PicturePressed, which
            // zooms.
            const bool pan = e->button() == Qt::MiddleButton ||
                             (e->button() == Qt::LeftButton && ModExplor::MouseTool == Normal);
            if (pan && PictureLargerThanView(frm_)) {
                dragButton_ = e->button();
                last_ = e->globalPosition().toPoint();
            }
            return false;   // the press still reaches the picture's own handler
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // A move with the drag button no longer held is ignored, for example when its release
            // was never seen.
            if (dragButton_ == Qt::NoButton || !(e->buttons() & dragButton_)) return false;
            // Global coordinates are used because the picture moves under the cursor while it
            // scrolls, which would shift positions taken relative to the widget.
            const QPoint now = e->globalPosition().toPoint();
            const QPoint moved = now - last_;
            last_ = now;
            frm_.imgMain->setCursor(Qt::ClosedHandCursor);
            // The picture follows the hand: dragging 30 pixels to the right lowers the horizontal
            // value by 30.
            frm_.S1->horizontalScrollBar()->setValue(frm_.S1->horizontalScrollBar()->value() - moved.x());
            frm_.S1->verticalScrollBar()->setValue(frm_.S1->verticalScrollBar()->value() - moved.y());
            return true;
        }
        case QEvent::MouseButtonRelease:
            // Only the release of the button that started the drag ends it and restores the
            // cursor.
            if (static_cast<QMouseEvent*>(event)->button() == dragButton_) {
                dragButton_ = Qt::NoButton;
                frm_.imgMain->unsetCursor();
            }
            return false;
        default: return false;
        }
    }

private:
    bool Wheel(QObject* watched, QWheelEvent* e)
    {
        // Without Ctrl the event is not handled here and passes on, so the wheel scrolls as usual.
        if (!(e->modifiers() & Qt::ControlModifier)) return false;
        // The filter watches both imgMain and the viewport, so the position is mapped from
        // whichever widget got the event into viewport pixels, as KeepingPoint expects.
        const QPoint at = static_cast<QWidget*>(watched)->mapTo(frm_.S1->viewport(), e->position().toPoint());
        // The total carries over between events. A fine wheel sending 40 three times zooms in
        // once, on the third event, and leaves 0. One event of 240 zooms in twice, and negative
        // totals zoom out.
        wheel_ += e->angleDelta().y();
        for (; wheel_ >= kWheelNotch; wheel_ -= kWheelNotch) KeepingPoint(frm_, at, [this] { frm_.mnuTools_A_Click(); });
        for (; wheel_ <= -kWheelNotch; wheel_ += kWheelNotch) KeepingPoint(frm_, at, [this] { frm_.mnuTools_B_Click(); });
        // Accepted and consumed so that the same turn does not also scroll the view.
        e->accept();
        return true;
    }

    frmExplore& frm_;
    // NoButton means no drag is in progress.
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint last_;
    int wheel_ = 0;
};
} // namespace

void PicturePressed(frmExplore& frm, int button, float x, float y)
{
    // The tool is reset before the steps are worked out, so a right press never zooms.
    if (button == DrawingPage::RightButton) ModExplor::MouseTool = Normal;
    // Left press: +1 under ZoomIn, -1 under ZoomOut, and 0 otherwise. With 0 steps the hotspots
    // are still re-placed and the highlight hidden.
    const int steps = button != DrawingPage::LeftButton ? 0
                      : ModExplor::MouseTool == ZoomIn  ? 1
                      : ModExplor::MouseTool == ZoomOut ? -1
                                                        : 0;
    // The pressed point, in pixels of the viewport.
    const QPoint at = QPoint(Twips::ToPixels(x), Twips::ToPixels(y)) + frm.imgMain->pos() - ScrollOffset(frm);
    // The resize and the hotspot re-placement run inside KeepingPoint, so the scroll bars are
    // corrected after both.
    KeepingPoint(frm, at, [&] {
        if (steps != 0) Zoom::ResizeByTenth(frm, steps);
        Zoom::ReplaceHotspots(frm, true);
    });
    // A right press may have changed the tool, so the toolbar is updated after every press.
    ShowActiveTool(frm);
}

void ShowActiveTool(frmExplore& frm)
{
    // Each of the three buttons is set on every call, so at most one of them shows as pressed.
    frm.Toolbar1->SetPressed(QStringLiteral("Normal"), ModExplor::MouseTool == Normal);
    frm.Toolbar1->SetPressed(QStringLiteral("ViewL"), ModExplor::MouseTool == ZoomIn);
    frm.Toolbar1->SetPressed(QStringLiteral("ViewS"), ModExplor::MouseTool == ZoomOut);
}

void Install(frmExplore& frm)
{
    // A single filter serves both widgets so that a drag begun on the picture and continued over
    // the viewport shares one state.
    auto* filter = new DrawingAreaFilter(frm);
    frm.imgMain->installEventFilter(filter);
    frm.S1->viewport()->installEventFilter(filter);
}

} // namespace MouseTools
