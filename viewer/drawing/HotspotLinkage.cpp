/*
 * Links the part list with the hotspot pictures laid over the drawing. Selecting a row marks the
 * matching hotspot with the Shp highlight, pressing a hotspot selects its row, and releasing it
 * after a left press writes the hotspot's position back into the row's x and y cells in natural
 * picture pixels. Rows and hotspots are matched by text: a hotspot's tag holds its part number.
 * HotspotRightPressed, set on a press and read on the next left release, is shared state between
 * the two handlers.
 */
#include "drawing/HotspotLinkage.h"
#include "catalogue/frmExplore.h"
#include "common/TextRules.h"
#include "controls/PictureArray.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "controls/Shape.h"
#include "controls/Twips.h"
#include "drawing/DrawingPage.h"
#include "drawing/Zoom.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>

namespace HotspotLinkage {

namespace {
// The highlight sits one pixel right of and below the hotspot's corner, in front of everything.
void MarkHotspot(frmExplore& frm, const PictureBox& hot)
{
    // Left and top are in twips, so adding Twips::PerPixel shifts the highlight by one pixel.
    frm.Shp->Move(hot.Left() + Twips::PerPixel, hot.Top() + Twips::PerPixel, hot.Width(), hot.Height());
    frm.Shp->raise();
    frm.Shp->setVisible(true);
}
} // namespace

// Every sub-item of each row is compared, not only the part number; the row text itself is not.
// Rows count from 1, and 0 means no match.
int FirstRowWithCell(const frmExplore& frm, const QString& text)
{
    const int rows = frm.LVpart->Count();
    const int subItems = frm.LVpart->ColumnCount() - 1;
    for (int row = 1; row <= rows; ++row)
        for (int s = 1; s <= subItems; ++s)
            if (frm.LVpart->SubItem(row, s) == text) return row;
    return 0;
}

void RowClicked(frmExplore& frm, int row)
{
    // Without a picture the hotspots lie over nothing: no red square either.
    if (!Zoom::HasMeasuredPicture(frm)) return;
    const QString part = frm.LVpart->SubItem(row, DrawingPage::PartNumber);
    // Hotspots count from 1; when several carry the same part number, only the first is marked.
    for (int i = 1; i <= frm.HotImg->UBound(); ++i) {
        const PictureBox* hot = frm.HotImg->Element(i);
        if (hot && hot->Tag() == part) {
            MarkHotspot(frm, *hot);
            return;
        }
    }
}

void ListDoubleClicked(frmExplore& frm)
{
    // An order is placed only when the list has at least one row.
    if (frm.LVpart->Count() >= 1) frm.mnuOrder_1_Click();
}

void ListMouseUp(frmExplore& frm, int button)
{
    if (button == DrawingPage::RightButton && frm.LVpart->SelectedRow() != 0) frm.mnuOrder1->popup(QCursor::pos());
}

void ListMenuKey(frmExplore& frm)
{
    const int row = frm.LVpart->SelectedRow();
    if (row == 0) return;
    ReportList& list = *frm.LVpart;
    // List rows count from 1 while tree items count from 0; the menu opens at the row's
    // bottom-left corner in screen coordinates.
    const QRect cell = list.visualItemRect(list.topLevelItem(row - 1));
    frm.mnuOrder1->popup(list.viewport()->mapToGlobal(cell.bottomLeft()));
}

void HotspotPressed(frmExplore& frm, int index, int button)
{
    PictureBox* hot = frm.HotImg->Element(index);
    if (!hot) return;
    if (button == DrawingPage::RightButton) {
        // Only a left press that finds its row clears this flag, so the next left release does
        // nothing.
        frm.HotspotRightPressed = true;
    } else if (button == DrawingPage::LeftButton) {
        const int row = FirstRowWithCell(frm, hot->Tag());
        if (row == 0) return;
        frm.LVpart->Select(row, false);
        frm.HotspotRightPressed = false;
        MarkHotspot(frm, *hot);
    }
}

void HotspotReleased(frmExplore& frm, int index, int button)
{
    PictureBox* hot = frm.HotImg->Element(index);
    if (!hot) return;
    if (button == DrawingPage::RightButton) {
        frm.Shp->setVisible(false);
        return;
    }
    if (button != DrawingPage::LeftButton || frm.HotspotRightPressed) return;
    const int row = FirstRowWithCell(frm, hot->Tag());
    if (row == 0 || !Zoom::HasMeasuredPicture(frm) || frm.imgMain->Width() <= 0 || frm.imgMain->Height() <= 0) return;
    // Undoes the one-pixel shift MarkHotspot applies, putting the hotspot where the highlight
    // shows it.
    hot->Move(frm.Shp->Left() - Twips::PerPixel, frm.Shp->Top() - Twips::PerPixel);
    frm.LVpart->Select(row, false);
    // Back to natural-picture pixels, in single precision both: the placement was single precision, so more
    // digits would only show its rounding ("79.0000029548033" for 79).
    const float x = (hot->Left() / Twips::PerPixel + DrawingPage::HotspotOffsetPixels) * frm.NaturalWidth / frm.imgMain->Width();
    const float y = (hot->Top() / Twips::PerPixel + DrawingPage::HotspotOffsetPixels) *
                    static_cast<float>(frm.NaturalHeight) / frm.imgMain->Height();
    frm.LVpart->SetSubItem(row, DrawingPage::X, TextRules::DecimalTextSingle(x));
    frm.LVpart->SetSubItem(row, DrawingPage::Y, TextRules::DecimalTextSingle(y));
}

} // namespace HotspotLinkage
