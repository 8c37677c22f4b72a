/*
 * Works out and applies imgMain's shown size in twips. The pure functions do the arithmetic, and
 * the window commands apply it. Each command first checks HasMeasuredPicture, then resizes the
 * picture with its top-left corner at (0, 0), then calls ReplaceHotspots, which moves every HotImg
 * element by the shown-to-natural ratio and sets S1's content to the shown size. BestFitPixels
 * copies the area size and device pixel ratio into its returned function, so that function does
 * not read the window when it is called.
 */
#include "drawing/Zoom.h"
#include "catalogue/frmExplore.h"
#include "common/TextRules.h"
#include "controls/PictureArray.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "controls/ScrollArea.h"
#include "controls/Shape.h"
#include "controls/Twips.h"
#include "drawing/DrawingPage.h"

#include <cmath>

namespace Zoom {

namespace {
// The larger side's limit for LimitTo6000, in twips.
constexpr float kDrawingLimit = 6000;

// std::lrint rounds with the current rounding mode, which by default sends halves to even, so
// 1234.5 gives 1234.
int32_t WholeTwips(float twips) { return static_cast<int32_t>(std::lrint(twips)); }

void SetHotspotsVisible(frmExplore& frm, int count, bool visible)
{
    // Hotspot elements are numbered from 1, one per LVpart row. A number with no element is
    // skipped.
    for (int i = 1; i <= count; ++i)
        if (PictureBox* hot = frm.HotImg->Element(i)) hot->setVisible(visible);
}

void SetContentToShownSize(frmExplore& frm)
{
    frm.S1->SetContentHeight(WholeTwips(frm.imgMain->Height()));
    frm.S1->SetContentWidth(WholeTwips(frm.imgMain->Width()));
}

// Moves the picture to (0, 0) with the given size, stretched.
void ShowStretched(frmExplore& frm, Size size)
{
    frm.imgMain->SetStretch(true);
    frm.imgMain->Move(0, 0, size.width, size.height);
}

Size Shown(const frmExplore& frm) { return {frm.imgMain->Width(), frm.imgMain->Height()}; }
} // namespace

float HotspotLeft(double x, float shownWidth, float naturalWidth)
{
    // x is scaled by the shown/natural ratio, the fixed pixel offset is subtracted, and the result
    // is converted to twips. Example: at twice the natural size, x 200 gives 400 pixels less the
    // offset.
    return static_cast<float>((x * shownWidth / naturalWidth - DrawingPage::HotspotOffsetPixels) * Twips::PerPixel);
}

float HotspotTop(double y, float shownHeight, int32_t naturalHeight)
{
    return static_cast<float>((y * shownHeight / naturalHeight - DrawingPage::HotspotOffsetPixels) * Twips::PerPixel);
}

bool FitSize(float areaWidth, float areaHeight, float naturalWidth, int32_t naturalHeight, Size& fitted)
{
    if (areaWidth <= 0 || areaHeight <= 0 || naturalWidth <= 0 || naturalHeight <= 0) return false;
    // Compares the aspect ratios. An area wider than the picture binds the height. Example: area
    // 9000 by 6000 and picture 4000 by 4000 give 6000 by 6000.
    if (areaWidth / areaHeight >= naturalWidth / static_cast<float>(naturalHeight)) {
        fitted.height = areaHeight;
        fitted.width = areaHeight * naturalWidth / static_cast<float>(naturalHeight);
    } else {
        fitted.width = areaWidth;
        fitted.height = areaWidth * static_cast<float>(naturalHeight) / naturalWidth;
    }
    return true;
}

Size ByTenth(Size shown, int steps)
{
    // Steps compound: two steps from 1000 give 1100 then 1210, and a zoom in followed by a zoom
    // out gives 990, not 1000.
    for (; steps > 0; --steps) shown = {shown.width + shown.width / 10.0f, shown.height + shown.height / 10.0f};
    for (; steps < 0; ++steps) shown = {shown.width - shown.width / 10.0f, shown.height - shown.height / 10.0f};
    return shown;
}

Size Percentage(const QString& itemText, float naturalWidth, int32_t naturalHeight)
{
    // The text's numeric value is taken as a percentage: for 75, a 4000 by 3000 picture becomes
    // 3000 by 2250.
    const float f = static_cast<float>(TextRules::NumericValue(itemText) * 0.01);
    return {f * naturalWidth, static_cast<float>(static_cast<double>(f) * naturalHeight)};
}

Size LimitTo6000(Size natural)
{
    // Example: 12000 by 8000 becomes 6000 by 4000. A picture already within 6000 on both sides is
    // returned unchanged.
    if (natural.width <= kDrawingLimit && natural.height <= kDrawingLimit) return natural;
    if (natural.width >= natural.height) return {kDrawingLimit, kDrawingLimit * natural.height / natural.width};
    return {kDrawingLimit * natural.width / natural.height, kDrawingLimit};
}

Picture::ShownSize BestFitPixels(const frmExplore& frm)
{
    const float vw = frm.S1->OuterWidth();
    const float vh = frm.S1->OuterHeight();
    const qreal ratio = frm.imgMain->devicePixelRatioF();
    // Everything the function needs is copied when BestFitPixels is called, so later resizes of
    // the window do not affect it.
    return [vw, vh, ratio](QSize natural) {
        // As the page measures it: the natural size in twips, the height rounded to whole twips.
        const float naturalWidth = Twips::FromPixels(natural.width());
        Size fitted;
        // The height is rounded to whole twips, as FitSize takes it. An empty QSize means no ratio
        // could be found.
        if (!FitSize(vw, vh, naturalWidth, WholeTwips(Twips::FromPixels(natural.height())), fitted)) return QSize();
        // Converted to logical pixels, then multiplied by the device pixel ratio. A fit of 400 by
        // 300 at ratio 2 gives 800 by 600.
        return QSize(qRound(Twips::ToPixels(fitted.width) * ratio), qRound(Twips::ToPixels(fitted.height) * ratio));
    };
}

bool HasMeasuredPicture(const frmExplore& frm)
{
    return frm.imgMain->HasPicture() && frm.NaturalWidth > 0 && frm.NaturalHeight > 0;
}

void ReplaceHotspots(frmExplore& frm, bool hideHighlight)
{
    // Without a measured picture the hotspots have nothing to lie on and stay as they are.
    if (HasMeasuredPicture(frm)) {
        const int n = frm.LVpart->Count();
        // The hotspots are hidden while they move and shown again together once all of them are
        // placed.
        SetHotspotsVisible(frm, n, false);
        for (int i = 1; i <= n; ++i) {
            PictureBox* hot = frm.HotImg->Element(i);
            double x = 0, y = 0;
            // A cell that is not a number leaves its hotspot where it is.
            if (!hot || !TextRules::StrictNumber(frm.LVpart->SubItem(i, DrawingPage::X), x) ||
                !TextRules::StrictNumber(frm.LVpart->SubItem(i, DrawingPage::Y), y))
                continue;
            // Rows without a number in "x" or "y" keep their old place but are still shown again
            // below.
            hot->Move(HotspotLeft(x, frm.imgMain->Width(), frm.NaturalWidth),
                      HotspotTop(y, frm.imgMain->Height(), frm.NaturalHeight));
        }
        SetHotspotsVisible(frm, n, true);
    }
    // The highlight is hidden and the content is sized even when no picture was measured.
    if (hideHighlight) frm.Shp->setVisible(false);
    SetContentToShownSize(frm);
}

void BestFit(frmExplore& frm)
{
    if (!HasMeasuredPicture(frm)) return;
    const float vw = frm.S1->OuterWidth();
    const float vh = frm.S1->OuterHeight();
    frm.S1->SetContentHeight(0);
    frm.S1->SetContentWidth(0);
    SetHotspotsVisible(frm, frm.LVpart->Count(), false);
    Size fitted;
    // When no fit can be computed, the size is left as it was, but the hotspots are still
    // re-placed and shown.
    if (FitSize(vw, vh, frm.NaturalWidth, frm.NaturalHeight, fitted)) {
        frm.imgMain->SetHeight(fitted.height);
        frm.imgMain->SetWidth(fitted.width);
    }
    ReplaceHotspots(frm, false);
}

void ResizeByTenth(frmExplore& frm, int steps)
{
    if (!HasMeasuredPicture(frm)) return;
    // The hotspots are not re-placed here: ZoomIn, ZoomOut and PicturePressed call ReplaceHotspots
    // afterwards.
    ShowStretched(frm, ByTenth(Shown(frm), steps));
}

void ZoomIn(frmExplore& frm)
{
    if (!HasMeasuredPicture(frm)) return;
    ResizeByTenth(frm, 1);
    ReplaceHotspots(frm, true);
}

void ZoomOut(frmExplore& frm)
{
    if (!HasMeasuredPicture(frm)) return;
    ResizeByTenth(frm, -1);
    ReplaceHotspots(frm, true);
}

void ActualSize(frmExplore& frm)
{
    if (!HasMeasuredPicture(frm)) return;
    // Back to the natural size at (0, 0). The highlight stays visible, unlike after a tenth step.
    frm.imgMain->Move(0, 0, frm.NaturalWidth, static_cast<float>(frm.NaturalHeight));
    ReplaceHotspots(frm, false);
}

void ToPercentage(frmExplore& frm, const QString& itemText)
{
    if (!HasMeasuredPicture(frm)) return;
    const Size s = Percentage(itemText, frm.NaturalWidth, frm.NaturalHeight);
    frm.imgMain->Move(0, 0, s.width, s.height);
    ReplaceHotspots(frm, false);
}

} // namespace Zoom
