// Working a drawing page as a parts clerk does all day: readable columns whose widths are kept, hotspot
// tooltips, the keyboard, the toolbar's mouse tool, panning, and zooming about the cursor.
#include "DrawingWindow.h"
#include "DemoData.h"
#include "basket/BasketStore.h"
#include "catalogue/WindowLayout.h"
#include "common/WindowState.h"
#include "controls/Twips.h"
#include "controls/KeyedToolbar.h"
#include "drawing/DrawingPage.h"
#include "drawing/Zoom.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidgetItemIterator>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QWheelEvent>

using namespace DrawingPage;

namespace {

// Figure numbers from 10 up, long prices and weights, a long English name.
Fixtures::Catalogue Catalogue()
{
    // Starts from the single-drawing catalogue and adds three parts on E100 with figure numbers 1,
    // 12 and 13. Part 13 passes an empty QVariant where part 12 passes 32781.75, the value its
    // tooltip shows as the unit price, so a row without that value is measured too.
    Fixtures::Catalogue c = DrawingWindow::OneDrawing();
    c.Part(QStringLiteral("E100"), 1, QStringLiteral("P-1"), QStringLiteral("甲 FIRST"), 1, 3, 1, 100, 40)
        .Part(QStringLiteral("E100"), 12, QStringLiteral("195-30-00000-ABCD"),
              QStringLiteral("螺栓组件 BOLT ASSEMBLY WITH WASHER"), 24, 32781.75, 0.9375, 300, 150)
        .Part(QStringLiteral("E100"), 13, QStringLiteral("P-3"), QStringLiteral("乙 SECOND"), 2, QVariant(), 12.125, 500, 250);
    return c;
}

class PageUse : public DrawingWindow {
protected:
    void SetUp() override
    {
        DrawingWindow::SetUp();
        // Reset runs after the base set-up, so each test starts from a reset WindowState whatever
        // an earlier test left.
        WindowState::Reset();
    }
    void TearDown() override
    {
        DrawingWindow::TearDown();
        // The restart test points IniFilePath at a scratch file; clearing it here keeps later
        // tests off that path.
        ModExplor::IniFilePath.clear();
        WindowState::Reset();
    }
    void OpenPage()
    {
        Open(Catalogue());
        Click(QStringLiteral("BE100"));
        ASSERT_EQ(frm->LVpart->Count(), 3);
    }
    void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Takes an int so callers can pass Qt::Key values; the cast gives QTest the enum it
        // expects, and modifiers default to none.
        QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
    }
    // No cell or heading of the list is cut.
    static void ExpectNothingCut(const ReportList& list)
    {
        // Each column must be at least as wide as both its heading's size hint and its widest
        // cell's hint; a width below either cuts that text.
        for (int c = 0; c < list.ColumnCount(); ++c) {
            SCOPED_TRACE(list.headerItem()->text(c).toStdString());
            EXPECT_GE(list.columnWidth(c), list.header()->sectionSizeHint(c));
            // The call goes through QAbstractItemView, where sizeHintForColumn is public, and
            // still reaches the list's own override because the function is virtual.
            EXPECT_GE(list.columnWidth(c), static_cast<const QAbstractItemView&>(list).sizeHintForColumn(c));
        }
    }
};

} // namespace

TEST_F(PageUse, ColumnsFitHeadingsAndCellsInBothLanguages)
{
    // Designed widths are in twips and are converted with Twips::ToPixels before comparing, so a
    // column may grow for long content but never shrink below its design. The flag "1" gives the
    // English-only headings and "" the bilingual ones, as the tooltip test shows.
    const int designed[13] = {600, 1500, 2000, 1000, 600, 600, 600, 600, 600, 600, 600, 600, 600};
    for (const char* language : {"", "1"}) {
        SCOPED_TRACE(language);
        ModExplor::LanguageFlag = QString::fromLatin1(language);
        OpenPage();
        ExpectNothingCut(*frm->LVpart);
        for (int c = 0; c < 13; ++c) EXPECT_GE(frm->LVpart->columnWidth(c), Twips::ToPixels(designed[c]));
        // Unloading and settling lets the next language build a new window with its own headings.
        Forms::unload<frmExplore>();
        TestSupport::Settle();
    }
}

// Every drawing of every demo catalogue, in both languages.
TEST_F(PageUse, NoCellOfTheDemoIsCut)
{
    // The returned folder names are what the catalogue tree holds as item tags.
    const QStringList folders = Fixtures::WriteDemoData(data.path());
    ASSERT_FALSE(folders.isEmpty());
    for (const char* language : {"", "1"}) {
        ModExplor::LanguageFlag = QString::fromLatin1(language);
        frm = Forms::get<frmExplore>();
        frm->resize(1200, 800);
        frm->show();
        int pages = 0;
        for (const QString& folder : folders) {
            QTreeWidgetItem* catalogue = nullptr;
            for (QTreeWidgetItemIterator it(frm->TVbooks); *it; ++it)
                if (KeyedTree::Tag(*it) == folder) catalogue = *it;
            ASSERT_NE(catalogue, nullptr) << folder.toStdString();
            frm->TVbooks->Select(catalogue);
            frm->TVbooks_Click();
            QStringList drawings;
            // Drawing keys are gathered first, and each node is looked up again by its key when
            // its turn comes.
            for (QTreeWidgetItemIterator it(frm->TVbook); *it; ++it)
                if (IsDrawingNode(*it)) drawings << KeyedTree::Key(*it);
            for (const QString& key : drawings) {
                SCOPED_TRACE((folder + key).toStdString());
                frm->TVbook->Select(frm->TVbook->Node(key));
                frm->TVbook_Click();
                ExpectNothingCut(*frm->LVpart);
                ++pages;
            }
        }
        // The count spans every folder of one language, so a run that finds almost no drawings
        // fails.
        EXPECT_GT(pages, 3);
        Forms::unload<frmExplore>();
        TestSupport::Settle();
    }
}

TEST_F(PageUse, DraggedWidthsAndTheWindowSurviveARestart)
{
    TestSupport::ScratchSettings settings;
    ModExplor::IniFilePath = settings.iniPath();
    OpenPage();
    frm->LVpart->header()->resizeSection(2, 333);       // as a drag of the heading's edge does
    frm->showNormal();
    frm->resize(1000, 700);
    frm->spMain->setSizes({250, 750});
    QApplication::processEvents();
    // Kept as the splitter reports after events rather than as the requested 250 and 750, because
    // the restored window is compared with this list.
    const QList<int> split = frm->spMain->sizes();
    // The next page keeps the width, other columns fit their cells again.
    Click(QStringLiteral("BE100"));
    EXPECT_EQ(frm->LVpart->columnWidth(2), 333);
    Forms::unload<frmExplore>();
    TestSupport::Settle();
    // The settings file's own keys are untouched; the state lives beside it.
    EXPECT_TRUE(QFile::exists(WindowState::FilePath()));
    // The state file must sit in the same folder as the scratch settings file.
    EXPECT_EQ(QFileInfo(WindowState::FilePath()).absolutePath(), QFileInfo(settings.iniPath()).absolutePath());

    // As a new process: the window as it was left.
    WindowState::Reset();
    // After Reset, a fresh form shown through WindowLayout::Show must come back unmaximized, at
    // 1000 by 700 and with the captured splitter sizes.
    frm = Forms::get<frmExplore>();
    WindowLayout::Show(*frm);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    EXPECT_FALSE(frm->isMaximized());
    EXPECT_EQ(frm->size(), QSize(1000, 700));
    EXPECT_EQ(frm->spMain->sizes(), split);
    Forms::unload<frmExplore>();
    TestSupport::Settle();

    // And the column.
    WindowState::Reset();
    // After another Reset, reopening the page restores column 2 to 333 while the other columns
    // still fit their text.
    OpenPage();
    EXPECT_EQ(frm->LVpart->columnWidth(2), 333);
    ExpectNothingCut(*frm->LVpart);
}

TEST_F(PageUse, HotspotTooltipNamesThePart)
{
    for (const char* language : {"", "1"}) {
        ModExplor::LanguageFlag = QString::fromLatin1(language);
        OpenPage();
        // Hotspot 2 belongs to figure 12, the part with the long number, name and price. With "1"
        // the labels are English and the name loses its Chinese words; otherwise labels and name
        // keep both languages.
        const QString tip = frm->HotImg->Element(2)->toolTip();
        const QString expected = *language
            ? QStringLiteral("Fig. No.: 12\nPART NO.: 195-30-00000-ABCD\nDESCRIPTION: BOLT ASSEMBLY WITH WASHER\nQ'TY: 24\nU-Price: 32781.75")
            : QStringLiteral("图序号 Fig. No.: 12\n零件号 Part No.: 195-30-00000-ABCD\n名称 DESCRIPTION: 螺栓组件 BOLT ASSEMBLY WITH WASHER\n"
                             "数量 Q'TY: 24\n单价 U-Price: 32781.75");
        EXPECT_EQ(tip, expected);
        Forms::unload<frmExplore>();
        TestSupport::Settle();
    }
}

TEST_F(PageUse, KeyboardMovesTheHighlightOrdersAndOpensTheMenu)
{
    OpenPage();
    ReportList* list = frm->LVpart;
    list->setFocus();
    // The click selects row 1 and puts the highlight over hotspot 1; the keys below move on from
    // there.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(1));
    // The highlight counts as on a hotspot when it is visible and its Left and Top each exceed
    // that hotspot's by 15.
    const auto marked = [&](int hotspot) {
        return frm->Shp->isVisible() && frm->Shp->Left() == frm->HotImg->Element(hotspot)->Left() + 15 &&
               frm->Shp->Top() == frm->HotImg->Element(hotspot)->Top() + 15;
    };
    EXPECT_TRUE(marked(1));
    Key(list, Qt::Key_Down);
    EXPECT_EQ(list->SelectedRow(), 2);
    EXPECT_TRUE(marked(2));
    Key(list, Qt::Key_End);
    EXPECT_TRUE(marked(3));
    Key(list, Qt::Key_Up);
    EXPECT_TRUE(marked(2));

    // Enter and Insert order the row, as a double click does.
    Key(list, Qt::Key_Return);
    // An ordered row shows small icon 1; after Home and Insert row 1 shows it too, and the basket
    // file then holds two entries.
    EXPECT_EQ(list->SmallIcon(2), 1);
    Key(list, Qt::Key_Home);
    Key(list, Qt::Key_Insert);
    EXPECT_EQ(list->SmallIcon(1), 1);
    EXPECT_EQ(Fixtures::ReadBasket(BasketStore::BasketPath()).size(), 2);

    // The Menu key and Shift+F10 open the order menu.
    for (auto [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}, std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        // The menu is hidden after each key so the second check cannot see the menu the first key
        // opened.
        Key(list, key, modifiers);
        EXPECT_TRUE(frm->mnuOrder1->isVisible());
        frm->mnuOrder1->hide();
    }
}

TEST_F(PageUse, TreesOpenFromTheKeyboard)
{
    Open(Catalogue());
    frm->TVbook->setFocus();
    frm->TVbook->Select(frm->TVbook->Node(QStringLiteral("BE100")));
    Key(frm->TVbook, Qt::Key_Return);
    EXPECT_EQ(frm->LVpart->Count(), 3);
    // Space on a catalogue node opens it.
    frm->TVbooks->setFocus();
    // Space on the catalogue tree's current item reloads that catalogue: the part list empties and
    // the drawing tree has its Root node again.
    Key(frm->TVbooks, Qt::Key_Space);
    EXPECT_EQ(frm->LVpart->Count(), 0);
    EXPECT_NE(frm->TVbook->Node(QStringLiteral("Root")), nullptr);
}

TEST_F(PageUse, ToolbarShowsTheActiveMouseTool)
{
    OpenPage();
    KeyedToolbar* bar = frm->Toolbar1;
    struct Case { const char* key; const char* checked; };
    // Each click must leave exactly one of the three tool buttons pressed, the one clicked. The
    // repeated ViewL clicks check that clicking the pressed tool keeps it pressed.
    for (const Case& c : {Case{"ViewL", "ViewL"}, Case{"ViewS", "ViewS"}, Case{"Normal", "Normal"}, Case{"ViewL", "ViewL"},
                          Case{"ViewL", "ViewL"}}) {
        bar->Button(QString::fromLatin1(c.key))->click();
        for (const char* key : {"Normal", "ViewL", "ViewS"})
            EXPECT_EQ(bar->Pressed(QString::fromLatin1(key)), QByteArray(key) == c.checked) << c.key << " " << key;
    }
    // A right press on the picture goes back to the normal tool, and so does a refresh.
    QTest::mousePress(frm->imgMain, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(bar->Pressed(QStringLiteral("Normal")));
    bar->Button(QStringLiteral("ViewS"))->click();
    frm->mnuFile_Open->trigger();
    EXPECT_TRUE(bar->Pressed(QStringLiteral("Normal")));
    EXPECT_FALSE(bar->Pressed(QStringLiteral("ViewS")));
}

TEST_F(PageUse, NormalToolDragPansALargePicture)
{
    OpenPage();
    QScrollBar* h = frm->S1->horizontalScrollBar();
    QScrollBar* v = frm->S1->verticalScrollBar();
    // Press, one move and a release at the end point; the move event carries the left button among
    // its held buttons, as during a real drag.
    const auto drag = [&](QPoint from, QPoint by) {
        QTest::mousePress(frm->imgMain, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by), frm->imgMain->mapToGlobal(QPointF(from + by)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frm->imgMain, &move);
        QTest::mouseRelease(frm->imgMain, Qt::LeftButton, {}, from + by);
    };
    // Fitted: nothing to pan.
    drag(QPoint(100, 100), QPoint(-30, -20));
    EXPECT_EQ(h->value(), 0);
    frm->Toolbar1_ButtonMenuClick(QStringLiteral("ViewL"), QStringLiteral("200%"));
    QApplication::processEvents();
    h->setValue(40);
    v->setValue(40);
    drag(QPoint(300, 300), QPoint(-30, -20));
    // The view moves opposite to the mouse by the same pixels: 40 − (−30) = 70 and 40 − (−20) =
    // 60. The width stays 18000, because dragging with the normal tool does not zoom.
    EXPECT_EQ(h->value(), 70);
    EXPECT_EQ(v->value(), 60);
    EXPECT_FLOAT_EQ(frm->imgMain->Width(), 18000);
}

// The point of the picture under the cursor stays under it, for Ctrl+wheel and the zoom tools' clicks.
TEST_F(PageUse, ZoomKeepsThePointUnderTheCursor)
{
    OpenPage();
    frm->Toolbar1_ButtonMenuClick(QStringLiteral("ViewL"), QStringLiteral("200%"));
    QApplication::processEvents();
    QScrollBar* h = frm->S1->horizontalScrollBar();
    QScrollBar* v = frm->S1->verticalScrollBar();
    h->setValue(100);
    v->setValue(50);
    // Checks the range allows 50, so the mapping below starts from a known offset.
    ASSERT_EQ(v->value(), 50);
    const QPoint cursor(200, 120);   // in the picture
    // at is the cursor's viewport position, and share is its fraction of the picture's pixel width
    // and height before zooming. After the zoom the same viewport point must map back to those
    // fractions within one and a half pixels.
    const QPoint at = frm->imgMain->mapTo(frm->S1->viewport(), cursor);
    const QPointF share(cursor.x() / double(frm->imgMain->width()), cursor.y() / double(frm->imgMain->height()));

    // A Ctrl+wheel event of 120, one notch, sent straight to the picture at the cursor.
    QWheelEvent e(QPointF(cursor), frm->imgMain->mapToGlobal(QPointF(cursor)), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frm->imgMain, &e);
    // The same share of the picture is under the same viewport point again (to a pixel).
    const QPoint under = frm->imgMain->mapFrom(frm->S1->viewport(), at);
    EXPECT_NEAR(under.x() / double(frm->imgMain->width()), share.x(), 1.5 / frm->imgMain->width());
    EXPECT_NEAR(under.y() / double(frm->imgMain->height()), share.y(), 1.5 / frm->imgMain->height());

    // A click of the zoom-in tool.
    const QPoint at2 = frm->imgMain->mapTo(frm->S1->viewport(), QPoint(300, 200));
    const QPointF share2(300.0 / frm->imgMain->width(), 200.0 / frm->imgMain->height());
    // With the ViewL tool chosen, the press alone zooms, and the pressed point must again stay at
    // the same viewport position.
    frm->Toolbar1->Button(QStringLiteral("ViewL"))->click();
    QTest::mousePress(frm->imgMain, Qt::LeftButton, {}, QPoint(300, 200));
    const QPoint under2 = frm->imgMain->mapFrom(frm->S1->viewport(), at2);
    EXPECT_NEAR(under2.x() / double(frm->imgMain->width()), share2.x(), 1.5 / frm->imgMain->width());
    EXPECT_NEAR(under2.y() / double(frm->imgMain->height()), share2.y(), 1.5 / frm->imgMain->height());
}
