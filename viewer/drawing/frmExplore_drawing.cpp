// The main window's drawing-page handlers: each forwards to the drawing components.
#include "catalogue/frmExplore.h"
#include "controls/KeyedTree.h"
#include "drawing/DrawingPage.h"
#include "drawing/DrawingPrint.h"
#include "drawing/HotspotLinkage.h"
#include "drawing/MouseTools.h"
#include "drawing/Zoom.h"

// The page is loaded before the print commands are updated, so they reflect the new page. A visit
// is recorded only for drawing nodes, and the history state is shown after that.
void frmExplore::TVbook_Click()
{
    DrawingPage::Load(*this);
    DrawingPrint::UpdateCommands(*this);
    if (DrawingPage::IsDrawingNode(TVbook->SelectedNode())) Visits.Visited(*this, true);
    ShowHistoryState();
}
void frmExplore::mnuFile_Print_Click() { DrawingPrint::Print(*this); }
void frmExplore::mnuFile_PrintPreview_Click() { DrawingPrint::Preview(*this); }
void frmExplore::mnuFile_Pdf_Click() { DrawingPrint::ExportPdf(*this); }
void frmExplore::LVpart_ItemClick(int row) { HotspotLinkage::RowClicked(*this, row); }
void frmExplore::LVpart_DblClick() { HotspotLinkage::ListDoubleClicked(*this); }
// Only the button is passed on; the shift state and coordinates are dropped.
void frmExplore::LVpart_MouseUp(int button, int, float, float) { HotspotLinkage::ListMouseUp(*this, button); }
void frmExplore::LVpart_ContextMenuKey() { HotspotLinkage::ListMenuKey(*this); }
void frmExplore::HotImg_MouseDown(int index, int button, int, float, float)
{
    HotspotLinkage::HotspotPressed(*this, index, button);
}
void frmExplore::HotImg_MouseUp(int index, int button, int, float, float)
{
    HotspotLinkage::HotspotReleased(*this, index, button);
}
void frmExplore::imgMain_MouseDown(int button, int, float x, float y) { MouseTools::PicturePressed(*this, button, x, y); }
// MouseTools calls this for each Ctrl+wheel notch, so a wheel zoom behaves like the menu command,
// including the hotspot re-placement.
void frmExplore::mnuTools_A_Click() { Zoom::ZoomIn(*this); }
void frmExplore::mnuTools_B_Click() { Zoom::ZoomOut(*this); }
void frmExplore::mnuTools_Shi_Click() { Zoom::BestFit(*this); }
void frmExplore::mnuTools_D_Click() { Zoom::ActualSize(*this); }
// The pressed button's key is ignored, so an item from any drop-down menu is read as a percentage.
void frmExplore::Toolbar1_ButtonMenuClick(const QString&, const QString& itemText)
{
    Zoom::ToPercentage(*this, itemText);
}
