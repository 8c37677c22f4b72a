// Back and forward through the catalogues and drawings visited, search jumps included; Refresh empties the
// page; an empty data folder says so.
#include "Fixtures.h"
#include "ModExplor.h"
#include "TestSupport.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "controls/KeyedToolbar.h"
#include "controls/KeyedTree.h"
#include "controls/Notice.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "search/frmQuery.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
// Fixture for the history tests: each test gets its own program and data scratch folders, and the
// window pointer `frm` is set by the test itself, because the empty-folder test needs the window
// built only after it has chosen a language.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder, language and data folder are set before any test calls Forms::get,
        // since the window lists the library from DataPath when it is built; the basket database
        // `order.mdb` goes into the program folder.
        ModExplor::SetProgramFolder(program.path());
        ModExplor::LanguageFlag = QVariant();
        ModExplor::DataPath = data.path() + "/";
        Fixtures::WriteBasket(program.file("order.mdb"));
    }
    void TearDown() override
    {
        // The query window is unloaded as well as the explorer, so that the next test's Forms::get
        // builds new windows against its own scratch folders instead of reusing this test's.
        Forms::unload<frmQuery>();
        Forms::unload<frmExplore>();
        Settle();
        ModExplor::LanguageFlag = QVariant();
    }
    // Catalogue id with drawings D<id>-1 and D<id>-2, each with one part.
    void AddCatalogue(const QString& folder, const QString& id)
    {
        Fixtures::Catalogue c(id, "推土机 Bulldozer " + id, "S1:推土机 Bulldozers");
        c.Chapter("C1", "发动机 Engine")
            .Drawing("D" + id + "-1", "气缸 Cylinder", "C1", 1)
            .Part("D" + id + "-1", 1, id + "-P1", "螺栓 BOLT", 1, 2.5, 0.1, 20, 20)
            .Drawing("D" + id + "-2", "油底壳 Pan", "C1", 2)
            .Part("D" + id + "-2", 1, id + "-P2", "垫片 GASKET", 1, 2.5, 0.1, 20, 20);
        Fixtures::AddToDataFolder(data.path(), folder, c);
    }
    void OpenCatalogue(const QString& id)
    {
        // The node is selected by its key, which is the catalogue id, and then the click handler
        // is called directly, as a user's click would call it.
        frm->TVbooks->Select(frm->TVbooks->Node(id));
        frm->TVbooks_Click();
    }
    void OpenDrawing(const QString& number)
    {
        // Drawing nodes in the catalogue tree are keyed "B" plus the drawing number, so `DCAT-A-1`
        // is looked up as `BDCAT-A-1`.
        frm->TVbook->Select(frm->TVbook->Node("B" + number));
        frm->TVbook_Click();
    }
    // What the window shows: "catalogue" or "catalogue/drawing".
    QString Shown() const
    {
        const QString catalogue = KeyedTree::Key(frm->TVbooks->SelectedNode());
        // The title label is hidden while only a catalogue is open and holds the drawing number
        // once a drawing is shown, giving for example "CAT-A/DCAT-A-2".
        return frm->lbTitle->isHidden() ? catalogue : catalogue + "/" + frm->lbTitle->text();
    }
    void Alt(Qt::Key key)
    {
        // The window is activated first because Alt+Left and Alt+Right are menu shortcuts, and Qt
        // delivers those only to the active window.
        frm->activateWindow();
        QTest::keyClick(frm->LVpart, key, Qt::AltModifier);
    }

    ScratchDir program;
    ScratchDir data;
    frmExplore* frm = nullptr;
};
} // namespace

TEST_F(HistoryTest, BackAndForwardThroughCataloguesDrawingsAndSearchJumps)
{
    AddCatalogue("a", "CAT-A");
    AddCatalogue("b", "CAT-B");
    frm = Forms::get<frmExplore>();
    frm->show();
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
    // Nothing has been visited yet, so there is no step to go back to.
    EXPECT_FALSE(frm->mnuView_Back->isEnabled());

    OpenCatalogue("CAT-A");
    OpenDrawing("DCAT-A-1");
    OpenDrawing("DCAT-A-2");
    // A search jump to the other catalogue's drawing.
    frmQuery* q = Forms::get<frmQuery>();
    q->txtNO->setText("CAT-B-P2");
    q->cmdQuery_Click();
    ASSERT_EQ(q->lvResult->Count(), 1);
    q->lvResult->Select(1);
    q->lvResult_DblClick();
    Forms::unload<frmQuery>();
    Settle();
    EXPECT_EQ(Shown(), "CAT-B/DCAT-B-2");
    // The jump also selects the matching row, row 1, in the part list.
    EXPECT_EQ(frm->LVpart->SelectedRow(), 1);

    // Alt+Left, the menu and the toolbar button all go back.
    Alt(Qt::Key_Left);
    // The history now holds four entries: CAT-A, CAT-A/DCAT-A-1, CAT-A/DCAT-A-2 and the search
    // jump CAT-B/DCAT-B-2, so three steps back reach the first entry.
    EXPECT_EQ(Shown(), "CAT-A/DCAT-A-2");
    frm->mnuView_Back->trigger();
    EXPECT_EQ(Shown(), "CAT-A/DCAT-A-1");
    frm->Toolbar1->Button("Back")->click();
    EXPECT_EQ(Shown(), "CAT-A");
    EXPECT_FALSE(frm->mnuView_Back->isEnabled());
    EXPECT_FALSE(frm->Toolbar1->Button("Back")->isEnabled());
    // At the first entry, a further Alt+Left changes nothing.
    Alt(Qt::Key_Left);
    EXPECT_EQ(Shown(), "CAT-A");

    Alt(Qt::Key_Right);
    frm->mnuView_Forward->trigger();
    frm->Toolbar1->Button("Forward")->click();
    // Three steps forward return to the last entry, where Forward is disabled.
    EXPECT_EQ(Shown(), "CAT-B/DCAT-B-2");
    EXPECT_FALSE(frm->mnuView_Forward->isEnabled());

    // Visiting something new after going back drops the steps ahead.
    frm->mnuView_Back->trigger();
    frm->mnuView_Back->trigger();
    EXPECT_EQ(Shown(), "CAT-A/DCAT-A-1");
    // Two steps back from CAT-B/DCAT-B-2 land on CAT-A/DCAT-A-1, and opening CAT-B here drops
    // CAT-A/DCAT-A-2 and the jump entry.
    OpenCatalogue("CAT-B");
    EXPECT_FALSE(frm->mnuView_Forward->isEnabled());
    frm->mnuView_Back->trigger();
    // Back returns to the entry from which CAT-B was opened.
    EXPECT_EQ(Shown(), "CAT-A/DCAT-A-1");
}

TEST_F(HistoryTest, RefreshEmptiesThePage)
{
    AddCatalogue("a", "CAT-A");
    frm = Forms::get<frmExplore>();
    OpenCatalogue("CAT-A");
    OpenDrawing("DCAT-A-1");
    ASSERT_EQ(frm->LVpart->Count(), 1);
    ASSERT_TRUE(frm->imgMain->HasPicture());
    // mnuFile_Open is the refresh command: it clears the part list down to its columns, the
    // picture, the title and the drawing tree.
    frm->mnuFile_Open->trigger();
    EXPECT_EQ(frm->LVpart->Count(), 0);
    EXPECT_EQ(frm->LVpart->ColumnCount(), 0);
    EXPECT_FALSE(frm->imgMain->HasPicture());
    EXPECT_FALSE(frm->lbTitle->isVisible());
    EXPECT_EQ(frm->TVbook->topLevelItemCount(), 0);
    // The library is listed again from the data folder, so CAT-A is still there and the
    // empty-library notice stays hidden.
    EXPECT_NE(frm->TVbooks->Node("CAT-A"), nullptr);
    EXPECT_FALSE(frm->lbLibraryNotice->isVisible());
}

TEST_F(HistoryTest, EmptyDataFolderSaysSoInTheLibraryTree)
{
    // An empty language flag gives the Chinese interface and "1" gives the English one.
    for (const char* language : {"", "1"}) {
        SCOPED_TRACE(language);
        ModExplor::LanguageFlag = QString::fromLatin1(language);
        frm = Forms::get<frmExplore>();
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
        EXPECT_TRUE(frm->lbLibraryNotice->isVisible());
        const QString text = frm->lbLibraryNotice->text();
        // The notice names the data folder with native separators, the F9 key and the Tools menu
        // in the current language.
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(ModExplor::DataPath))) << text.toStdString();
        EXPECT_TRUE(text.contains("F9")) << text.toStdString();
        EXPECT_TRUE(text.contains(*language ? "Tools" : "工具")) << text.toStdString();
        // A catalogue added and a refresh: the notice goes.
        AddCatalogue(language[0] ? "b" : "a", language[0] ? "CAT-B" : "CAT-A");
        frm->mnuFile_Open->trigger();
        EXPECT_FALSE(frm->lbLibraryNotice->isVisible());
        // The round's catalogue folder is removed and the window unloaded, so that the next round
        // starts from an empty data folder and a window built in the new language.
        QDir(data.file(language[0] ? "b" : "a")).removeRecursively();
        Forms::unload<frmExplore>();
        Settle();
    }
}
