/*
 * Builds the main window and routes its commands. The constructor creates the toolbar, then the
 * trees, drawing area and part list, then the menus, whose connections need those controls to
 * exist, and installs the mouse tools. Form_Load fills the library tree, switches to English
 * captions when the program runs in English, and sets Back and Forward from the history. A click
 * in the library tree opens a catalogue and records it in Visits. Back and Forward go through
 * Visits, and each of the three refreshes the history commands afterwards. The destructor saves
 * the layout that WindowLayout::Show restores.
 */
#include "catalogue/frmExplore.h"
#include "ModExplor.h"
#include "catalogue/BookTree.h"
#include "catalogue/LibraryTree.h"
#include "catalogue/WindowLayout.h"
#include "common/Forms.h"
#include "common/ProductTexts.h"
#include "controls/ImageLists.h"
#include "controls/KeyedToolbar.h"
#include "controls/KeyedTree.h"
#include "controls/Notice.h"
#include "controls/PictureArray.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "controls/ScrollArea.h"
#include "controls/Shape.h"
#include "controls/WidgetHelpers.h"
#include "drawing/DrawingPrint.h"
#include "drawing/MouseTools.h"
#include "search/frmQuery.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    // The menu and its menu-bar action get the same object name, so either can be found by it.
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}

// A header strip above a tree: a panel carrying its label.
QWidget* HeaderStrip(const char* name, QLabel*& label, const char* labelName, const QString& caption)
{
    auto* strip = new QWidget;
    strip->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(4, 2, 4, 2);
    // The label is returned through the reference, so the caller's member (lbXiLie, lbDir) points
    // at it.
    label = new QLabel(caption, strip);
    label->setObjectName(QLatin1String(labelName));
    layout->addWidget(label);
    // The strip is capped at the label's height plus 6: the 2 px top and bottom margins and 2 px
    // to spare. A 17 px label gives a 23 px strip, which the splitter cannot make taller.
    strip->setMaximumHeight(label->sizeHint().height() + 6);
    return strip;
}
} // namespace

frmExplore::frmExplore()
{
    setObjectName(QStringLiteral("frmExplore"));
    setWindowTitle(ProductTexts::MainCaptionChinese());
    BuildToolbar();
    // BuildMenus connects signals of TVbooks, TVbook, LVpart, HotImg and imgMain, so those
    // controls must be created first.
    BuildControls();
    BuildMenus();
    // Installed once every control and menu exists.
    MouseTools::Install(*this);
    Forms::UnloadOnClose(this);
}

// The layout is saved while the splitters still exist; as children of this window they are deleted
// only after this body has run.
frmExplore::~frmExplore() { WindowLayout::Save(*this); }

void frmExplore::BuildControls()
{
    spMain = new QSplitter(Qt::Horizontal, this);
    spMain->setObjectName(QStringLiteral("spMain"));

    // Left: the library group above the book group; right: the drawing above the part list.
    auto* left = new QSplitter(Qt::Vertical, spMain);
    left->setObjectName(QStringLiteral("spLeft"));
    auto* right = new QSplitter(Qt::Vertical, spMain);
    right->setObjectName(QStringLiteral("spRight"));

    // spBook and spBooks get no parent here; addWidget on the left splitter below takes them in.
    spBook = new QSplitter(Qt::Vertical);
    spBook->setObjectName(QStringLiteral("spBook"));
    spBooks = new QSplitter(Qt::Vertical);
    spBooks->setObjectName(QStringLiteral("spBooks"));

    // HeaderStrip sets lbXiLie; the strip sits above the library tree in spBooks.
    Picture1 = HeaderStrip("Picture1", lbXiLie, "lbXiLie", QStringLiteral("零件目录系列："));
    TVbooks = new KeyedTree;
    TVbooks->setObjectName(QStringLiteral("TVbooks"));
    // Both trees draw their node pictures from the same image list.
    TVbooks->SetImageList(ImageLists::ImageList1());
    // The notice is a child of the tree's viewport, so it lies over the tree's rows.
    lbLibraryNotice = new Notice(TVbooks->viewport());
    lbLibraryNotice->setObjectName(QStringLiteral("lbLibraryNotice"));
    spBooks->addWidget(Picture1);
    spBooks->addWidget(TVbooks);

    // HeaderStrip sets lbDir; the strip sits above the book tree in spBook.
    Picture2 = HeaderStrip("Picture2", lbDir, "lbDir", QStringLiteral("目录："));
    TVbook = new KeyedTree;
    TVbook->setObjectName(QStringLiteral("TVbook"));
    TVbook->SetImageList(ImageLists::ImageList1());
    spBook->addWidget(Picture2);
    spBook->addWidget(TVbook);

    left->addWidget(spBooks);
    left->addWidget(spBook);

    S1 = new ScrollArea;
    S1->setObjectName(QStringLiteral("S1"));
    QWidget* content = S1->Content();
    imgMain = new PictureBox(content);
    imgMain->setObjectName(QStringLiteral("imgMain"));
    // hot0 starts hidden at 300 by 300 at the origin, with the marker image stretched to whatever
    // size it is given and a pointing-hand cursor.
    auto* hot0 = new PictureBox(content);
    hot0->SetStretch(true);
    hot0->SetPicture(Picture::FromImage(ImageLists::HotspotMarker()));
    hot0->Move(0, 0, 300, 300);
    hot0->setCursor(Qt::PointingHandCursor);
    hot0->setVisible(false);
    HotImg = new PictureArray(QStringLiteral("HotImg"), hot0, this);
    // The shape and the title label start hidden on the same content widget as the drawing.
    Shp = new Shape(content);
    Shp->setObjectName(QStringLiteral("Shp"));
    Shp->Move(0, 0, 300, 300);
    Shp->setVisible(false);
    lbTitle = new QLabel(content);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setVisible(false);
    // This notice is parented to the scroll area's viewport, not to the content that holds the
    // drawing.
    lbPictureNotice = new Notice(S1->viewport());
    lbPictureNotice->setObjectName(QStringLiteral("lbPictureNotice"));

    LVpart = new ReportList;
    LVpart->setObjectName(QStringLiteral("LVpart"));
    LVpart->SetSmallIcons(ImageLists::ImageList5());

    right->addWidget(S1);
    right->addWidget(LVpart);
    // When the window grows, the drawing takes 3 of every 5 added pixels of height and the part
    // list 2, while the right side takes 4 of every 5 added pixels of width.
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    spMain->setStretchFactor(0, 1);
    spMain->setStretchFactor(1, 4);
    // Wide enough for a catalogue's name in the trees; the drawing side takes what the window adds.
    spMain->setSizes({320, 960});
    setCentralWidget(spMain);
}

void frmExplore::BuildMenus()
{
    QMenuBar* bar = menuBar();
    mnuFile = AddMenu(bar, "mnuFile", QStringLiteral("文件(&F)"));
    // This item is captioned as a refresh and reloads the library, the same as the toolbar's
    // "refesh" key.
    mnuFile_Open = Widgets::MenuItem(mnuFile, "mnuFile_Open", QStringLiteral("刷新"), QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuFile_Print = Widgets::MenuItem(mnuFile, "mnuFile_Print", QStringLiteral("打印…"), QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile_PrintPreview = Widgets::MenuItem(mnuFile, "mnuFile_PrintPreview", QStringLiteral("打印预览"));
    mnuFile_Pdf = Widgets::MenuItem(mnuFile, "mnuFile_Pdf", QStringLiteral("导出 PDF…"),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    Widgets::MenuSeparator(mnuFile, "exit");
    mnuFile_Exit = Widgets::MenuItem(mnuFile, "mnuFile_Exit", QStringLiteral("退出系统"), QKeySequence(Qt::CTRL | Qt::Key_X));

    mnuOrder = AddMenu(bar, "mnuOrder", QStringLiteral("编辑(&E)"));
    mnuQuery = Widgets::MenuItem(mnuOrder, "mnuQuery", QStringLiteral("查询"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Widgets::MenuSeparator(mnuOrder, "d");
    mnuFile_ImportPrice = Widgets::MenuItem(mnuOrder, "mnuFile_ImportPrice", QStringLiteral("价格导入"), QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuOrder2 = Widgets::MenuItem(mnuOrder, "mnuOrder2", QStringLiteral("购物箱编辑"), QKeySequence(Qt::CTRL | Qt::Key_O));

    mnuTools = AddMenu(bar, "mnuTools", QStringLiteral("视图(&V)"));
    mnuTools_A = Widgets::MenuItem(mnuTools, "mnuTools_A", QStringLiteral("放大"), QKeySequence(Qt::Key_F5));
    mnuTools_B = Widgets::MenuItem(mnuTools, "mnuTools_B", QStringLiteral("缩小"), QKeySequence(Qt::Key_F6));
    Widgets::MenuSeparator(mnuTools, "mnuTools_u");
    mnuTools_Shi = Widgets::MenuItem(mnuTools, "mnuTools_Shi", QStringLiteral("最适大小"), QKeySequence(Qt::Key_F7));
    mnuTools_D = Widgets::MenuItem(mnuTools, "mnuTools_D", QStringLiteral("实际大小"), QKeySequence(Qt::Key_F8));
    Widgets::MenuSeparator(mnuTools, "mnuView_History");
    mnuView_Back = Widgets::MenuItem(mnuTools, "mnuView_Back", QStringLiteral("后退"), QKeySequence(Qt::ALT | Qt::Key_Left));
    mnuView_Forward = Widgets::MenuItem(mnuTools, "mnuView_Forward", QStringLiteral("前进"), QKeySequence(Qt::ALT | Qt::Key_Right));

    mnuT = AddMenu(bar, "mnuT", QStringLiteral("工具(&T)"));
    mnuTools_F = Widgets::MenuItem(mnuT, "mnuTools_F", QStringLiteral("环境设置"), QKeySequence(Qt::Key_F9));

    mnuHelp = AddMenu(bar, "mnuHelp", QStringLiteral("帮助(&H)"));
    mnuHelp_Con = Widgets::MenuItem(mnuHelp, "mnuHelp_Con", QStringLiteral("帮助文件"), QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuHelp_AboutView = Widgets::MenuItem(mnuHelp, "mnuHelp_AboutView", QStringLiteral("关于此软件"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Widgets::MenuSeparator(mnuHelp, "h");
    mnuHelp_About = Widgets::MenuItem(mnuHelp, "mnuHelp_About", QStringLiteral("关于产品支持"), QKeySequence(Qt::CTRL | Qt::Key_T));

    // The part list's context menu: never in the menu bar.
    mnuOrder1 = new QMenu(QStringLiteral("订购"), this);
    mnuOrder1->setObjectName(QStringLiteral("mnuOrder1"));
    mnuOrder_1 = Widgets::MenuItem(mnuOrder1, "mnuOrder_1", QStringLiteral("订购"));
    Widgets::MenuSeparator(mnuOrder1, "mnuOrder1_1");
    mnuOrder1_2 = Widgets::MenuItem(mnuOrder1, "mnuOrder1_2", QStringLiteral("将图号发送到粘贴板"));
    mnuOrder1_WhereUsed = Widgets::MenuItem(mnuOrder1, "mnuOrder1_WhereUsed", QStringLiteral("查找使用位置"));

    connect(mnuFile_Open, &QAction::triggered, this, &frmExplore::mnuFile_Open_Click);
    connect(mnuFile_Exit, &QAction::triggered, this, &frmExplore::mnuFile_Exit_Click);
    connect(mnuFile_Print, &QAction::triggered, this, &frmExplore::mnuFile_Print_Click);
    connect(mnuFile_PrintPreview, &QAction::triggered, this, &frmExplore::mnuFile_PrintPreview_Click);
    connect(mnuFile_Pdf, &QAction::triggered, this, &frmExplore::mnuFile_Pdf_Click);
    connect(mnuOrder1_WhereUsed, &QAction::triggered, this, &frmExplore::mnuOrder1_WhereUsed_Click);
    // Runs only after the print, preview and PDF actions exist; RefreshLibrary and TVbooks_Click
    // call it again whenever what is shown changes.
    DrawingPrint::UpdateCommands(*this);
    connect(mnuQuery, &QAction::triggered, this, &frmExplore::mnuQuery_Click);
    connect(mnuTools_F, &QAction::triggered, this, &frmExplore::mnuTools_F_Click);
    connect(mnuTools_A, &QAction::triggered, this, &frmExplore::mnuTools_A_Click);
    connect(mnuTools_B, &QAction::triggered, this, &frmExplore::mnuTools_B_Click);
    connect(mnuTools_Shi, &QAction::triggered, this, &frmExplore::mnuTools_Shi_Click);
    connect(mnuTools_D, &QAction::triggered, this, &frmExplore::mnuTools_D_Click);
    connect(mnuHelp_Con, &QAction::triggered, this, &frmExplore::mnuHelp_Con_Click);
    connect(mnuHelp_AboutView, &QAction::triggered, this, &frmExplore::mnuHelp_AboutView_Click);
    connect(mnuHelp_About, &QAction::triggered, this, &frmExplore::mnuHelp_About_Click);
    connect(mnuOrder_1, &QAction::triggered, this, &frmExplore::mnuOrder_1_Click);
    connect(mnuOrder1_2, &QAction::triggered, this, &frmExplore::mnuOrder1_2_Click);
    connect(mnuOrder2, &QAction::triggered, this, &frmExplore::mnuOrder2_Click);
    connect(mnuFile_ImportPrice, &QAction::triggered, this, &frmExplore::mnuFile_ImportPrice_Click);
    connect(mnuView_Back, &QAction::triggered, this, &frmExplore::mnuView_Back_Click);
    connect(mnuView_Forward, &QAction::triggered, this, &frmExplore::mnuView_Forward_Click);
    connect(LVpart, &ReportList::ContextMenuKey, this, &frmExplore::LVpart_ContextMenuKey);

    connect(TVbooks, &KeyedTree::Click, this, &frmExplore::TVbooks_Click);
    connect(TVbook, &KeyedTree::Click, this, &frmExplore::TVbook_Click);
    connect(LVpart, &ReportList::ItemClick, this, &frmExplore::LVpart_ItemClick);
    connect(LVpart, &ReportList::DblClick, this, &frmExplore::LVpart_DblClick);
    connect(LVpart, &ReportList::MouseUp, this, &frmExplore::LVpart_MouseUp);
    connect(HotImg, &PictureArray::MouseDown, this, &frmExplore::HotImg_MouseDown);
    connect(HotImg, &PictureArray::MouseUp, this, &frmExplore::HotImg_MouseUp);
    connect(imgMain, &PictureBox::MouseDown, this, &frmExplore::imgMain_MouseDown);
}

void frmExplore::BuildToolbar()
{
    Toolbar1 = new KeyedToolbar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // Positions 1 to 13; those without a key carry no command.
    struct Button { const char* key; const char* tooltip; };
    // Keys are compared letter for letter by Toolbar1_ButtonClick and by SetEnglishCaptions'
    // SetTooltip calls, so each key here must match its spelling there, "refesh" included.
    const Button buttons[13] = {
        {"", ""}, {"", ""}, {"", ""}, {"refesh", "刷新"}, {"", ""}, {"Normal", "正常模式"}, {"ViewL", "放大模式"},
        {"ViewS", "缩小模式"}, {"", ""}, {"Query", "查询"}, {"Option", "选项"}, {"", ""}, {"Quit", "退出"},
    };
    for (const Button& b : buttons) {
        const QString key = QString::fromUtf8(b.key);
        // An empty key makes a separator, and its tooltip is not used.
        if (key.isEmpty()) Toolbar1->AddSeparator();
        else Toolbar1->AddButton(key, QString::fromUtf8(b.tooltip), ImageLists::ToolbarIcon(key));
    }
    // History, after the positions above.
    Toolbar1->AddSeparator();
    Toolbar1->AddButton(QStringLiteral("Back"), QStringLiteral("后退 (Alt+←)"), ImageLists::ToolbarIcon(QStringLiteral("Back")));
    Toolbar1->AddButton(QStringLiteral("Forward"), QStringLiteral("前进 (Alt+→)"), ImageLists::ToolbarIcon(QStringLiteral("Forward")));
    // The zoom buttons get drop-down lists of percentages; a choice reaches
    // Toolbar1_ButtonMenuClick with the key and the item text, for example ("ViewS", "25%").
    Toolbar1->SetButtonMenu(QStringLiteral("ViewL"), {"100%", "110%", "120%", "130%", "140%", "150%", "160%", "170%", "200%"});
    Toolbar1->SetButtonMenu(QStringLiteral("ViewS"), {"5%", "10%", "15%", "25%", "30%", "35%", "40%", "45%", "50%",
                                                      "60%", "65%", "75%", "85%", "90%", "100%"});
    connect(Toolbar1, &KeyedToolbar::ButtonClick, this, &frmExplore::Toolbar1_ButtonClick);
    connect(Toolbar1, &KeyedToolbar::ButtonMenuClick, this, &frmExplore::Toolbar1_ButtonMenuClick);
}

void frmExplore::Form_Load()
{
    // The library is filled before the English captions are set; the empty-library notice reads
    // the language on its own.
    RefreshLibrary();
    if (ModExplor::IsEnglish()) SetEnglishCaptions();
    // With no step recorded, current_ is -1: CanGoBack (-1 > 0) and CanGoForward (0 < 0) are both
    // false, so both commands start disabled.
    ShowHistoryState();
}

void frmExplore::SetEnglishCaptions()
{
    // Replaces the Chinese captions set while building. Toolbar buttons are found by key, so the
    // keys must match those added in BuildToolbar.
    setWindowTitle(ProductTexts::MainCaptionEnglish);
    lbXiLie->setText(QStringLiteral("Kinds List:"));
    lbDir->setText(QStringLiteral("Directory:"));
    mnuFile->setTitle(QStringLiteral("File(&F)"));
    mnuFile_Open->setText(QStringLiteral("Open"));
    mnuFile_Print->setText(QStringLiteral("Print…"));
    mnuFile_PrintPreview->setText(QStringLiteral("Print Preview"));
    mnuFile_Pdf->setText(QStringLiteral("Export PDF…"));
    mnuFile_Exit->setText(QStringLiteral("Quit"));
    mnuOrder->setTitle(QStringLiteral("Edit(&E)"));
    mnuQuery->setText(QStringLiteral("Query(&Q)"));
    mnuFile_ImportPrice->setText(QStringLiteral("Import Price"));
    mnuOrder2->setText(QStringLiteral("Order Manager"));
    mnuTools->setTitle(QStringLiteral("View(&V)"));
    // The enlarging command reads "Zoom In" and the reducing one "Zoom Out".
    mnuTools_A->setText(QStringLiteral("Zoom In"));
    mnuTools_B->setText(QStringLiteral("Zoom Out"));
    mnuTools_Shi->setText(QStringLiteral("Fit Size"));
    mnuTools_D->setText(QStringLiteral("Full Size"));
    mnuView_Back->setText(QStringLiteral("Back"));
    mnuView_Forward->setText(QStringLiteral("Forward"));
    mnuT->setTitle(QStringLiteral("Tools(&T)"));
    mnuTools_F->setText(QStringLiteral("Option"));
    mnuHelp->setTitle(QStringLiteral("Help(&H)"));
    mnuHelp_Con->setText(QStringLiteral("Help"));
    mnuHelp_AboutView->setText(QStringLiteral("About SoftWare"));
    mnuHelp_About->setText(QStringLiteral("About Product"));
    mnuOrder_1->setText(QStringLiteral("Order "));
    mnuOrder1_2->setText(QStringLiteral("Copy Part NO."));
    mnuOrder1_WhereUsed->setText(QStringLiteral("Where Used"));
    Toolbar1->SetTooltip(QStringLiteral("refesh"), QStringLiteral("Refresh"));
    Toolbar1->SetTooltip(QStringLiteral("Normal"), QStringLiteral("Normal"));
    Toolbar1->SetTooltip(QStringLiteral("ViewL"), QStringLiteral("Zoom In"));
    Toolbar1->SetTooltip(QStringLiteral("ViewS"), QStringLiteral("Zoom Out"));
    Toolbar1->SetTooltip(QStringLiteral("Query"), QStringLiteral("Query"));
    Toolbar1->SetTooltip(QStringLiteral("Option"), QStringLiteral("Option"));
    Toolbar1->SetTooltip(QStringLiteral("Quit"), QStringLiteral("Exit"));
    Toolbar1->SetTooltip(QStringLiteral("Back"), QStringLiteral("Back (Alt+Left)"));
    Toolbar1->SetTooltip(QStringLiteral("Forward"), QStringLiteral("Forward (Alt+Right)"));
}

// Quit ends the event loop directly, while the Exit menu item closes the window instead.
void frmExplore::Toolbar1_ButtonClick(const QString& key)
{
    // Keys compare exactly, letter for letter and in case.
    if (key == QLatin1String("refesh")) RefreshLibrary();
    else if (key == QLatin1String("Normal")) ModExplor::MouseTool = MouseTools::Normal;
    else if (key == QLatin1String("ViewL")) ModExplor::MouseTool = MouseTools::ZoomIn;
    else if (key == QLatin1String("ViewS")) ModExplor::MouseTool = MouseTools::ZoomOut;
    else if (key == QLatin1String("Query")) OpenSearch(this, true);
    else if (key == QLatin1String("Option")) mnuTools_F_Click();
    else if (key == QLatin1String("Quit")) QApplication::exit(0);
    else if (key == QLatin1String("Back")) mnuView_Back_Click();
    else if (key == QLatin1String("Forward")) mnuView_Forward_Click();
    // This runs after every key, including Back, Forward and unknown keys, so the shown tool
    // follows any change made to ModExplor::MouseTool above.
    MouseTools::ShowActiveTool(*this);
}

void frmExplore::RefreshLibrary()
{
    // The rebuild empties both trees and the drawing page, so the print commands are set again
    // afterwards.
    LibraryTree::RefreshLibrary(*this);
    DrawingPrint::UpdateCommands(*this);
}

void frmExplore::TVbooks_Click()
{
    // The catalogue is opened first so that Visited records the catalogue now shown; false makes
    // this the catalogue's own step, with no drawing.
    BookTree::OpenSelectedCatalogue(*this);
    DrawingPrint::UpdateCommands(*this);
    Visits.Visited(*this, false);
    ShowHistoryState();
}

void frmExplore::mnuView_Back_Click()
{
    // Back shows the earlier step itself. For example, with steps A, B and C and C current, it
    // shows B, and both commands are then enabled.
    Visits.Back(*this);
    ShowHistoryState();
}

void frmExplore::mnuView_Forward_Click()
{
    Visits.Forward(*this);
    ShowHistoryState();
}

// Each direction's menu item and toolbar button get the same state. With a single step, current_
// is 0, so Back is off (0 > 0 fails) and Forward is off (1 < 1 fails).
void frmExplore::ShowHistoryState()
{
    mnuView_Back->setEnabled(Visits.CanGoBack());
    mnuView_Forward->setEnabled(Visits.CanGoForward());
    Toolbar1->Button(QStringLiteral("Back"))->setEnabled(Visits.CanGoBack());
    Toolbar1->Button(QStringLiteral("Forward"))->setEnabled(Visits.CanGoForward());
}

// The File menu's first item reloads the library, just as the toolbar's "refesh" key does.
void frmExplore::mnuFile_Open_Click() { RefreshLibrary(); }

// This closes the window rather than ending the event loop, as the toolbar's Quit does.
void frmExplore::mnuFile_Exit_Click() { close(); }

void frmExplore::mnuOrder1_2_Click()
{
    // Nothing to copy when no row is selected.
    const int row = LVpart->SelectedRow();
    // SelectedRow gives 0 when no row is selected.
    if (row == 0) return;
    QClipboard* clipboard = QApplication::clipboard();
    // Only the text of sub-item 1 of the selected row is put on the clipboard, replacing what it
    // held.
    clipboard->clear();
    clipboard->setText(LVpart->SubItem(row, 1));
}
