// Opening a catalogue from the library tree: the book tree's nodes, the cover and its size limit, the failure
// exits, and which clicks open anything.
#include "Fixtures.h"
#include "HostilePictures.h"
#include "ModExplor.h"
#include "TestSupport.h"
#include "catalogue/BookTree.h"
#include "catalogue/frmExplore.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "controls/KeyedTree.h"
#include "controls/Notice.h"
#include "controls/PictureArray.h"
#include "controls/PictureBox.h"
#include "controls/ReportList.h"
#include "controls/ScrollArea.h"
#include "controls/Shape.h"
#include "data/DataAccess.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// Tests what opening a catalogue from the library tree TVbooks does. It covers the book tree
// TVbook built from the catalogue database, the cover in imgMain limited by
// BookTree::LimitCoverSize, and the ModExplor connection globals left behind. Each test writes
// catalogues into the scratch data folder with Fixtures::AddToDataFolder, then either uses Open,
// which selects a library node and calls TVbooks_Click, or drives real mouse and key events. SetUp
// points ModExplor::DataPath at the scratch directory and clears the language flag and the
// scripted dialogs. TearDown unloads frmExplore, settles events, drops the book connection and
// resets those globals, because they are static and would otherwise carry into the next test.
class BookTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModExplor::LanguageFlag = QVariant();
        ModExplor::DataPath = dir.path() + '/';
        Dialogs::Script::Clear();
    }
    void TearDown() override
    {
        Forms::unload<frmExplore>();
        Settle();
        ModExplor::BookConnection.reset();
        ModExplor::LanguageFlag = QVariant();
        ModExplor::DataPath.clear();
    }

    // Root, two chapters, drawings below chapters and below a drawing of lower 序号, and two orphans.
    static Fixtures::Catalogue Book(const QString& id = QStringLiteral("D85-1"))
    {
        // The padded title, the chapter key " C02 " and the parent " C01 " check that keys and
        // names are trimmed. X100 names E300 as its parent before E300 is listed, so X100 and its
        // child X200 stay out of the tree.
        Fixtures::Catalogue c(id, "  推土机 D85 Bulldozer ", "S1:推土机 Bulldozers", "V2.1");
        c.Chapter("C01", "发动机 Engine")
            .Chapter(" C02 ", "车架 frame")
            .Drawing("E200", "水泵 Water pump", "C01", 3)
            .Drawing("E100", "气缸盖 Cylinder Head", " C01 ", 1)
            .Drawing("E110", "气门 Valve", "E100", 2)
            .Drawing("F100", "车架总成", "C02", 1)
            .Drawing("X100", "孤儿 Orphan", "E300", 1)          // parent comes later
            .Drawing("X200", "孤儿子 Orphan child", "X100", 2)
            .Drawing("E300", "风扇 Fan", "C01", 4)
            .Part("E100", 1, "6D125-11", "螺栓 BOLT");
        // These 400 x 300 pixels come out as 6000 x 4500 twips, at the 15 twips per pixel implied
        // by the 800 x 400 to 12000 x 6000 example below.
        c.coverSize = QSize(400, 300);
        return c;
    }

    frmExplore* Open(const QString& key)
    {
        frmExplore* w = Forms::get<frmExplore>();
        // Selecting a node alone opens nothing, as the keyboard case shows, so the click handler
        // is called by hand.
        w->TVbooks->Select(w->TVbooks->Node(key));
        w->TVbooks_Click();
        return w;
    }

    static QStringList Children(QTreeWidgetItem* node)
    {
        QStringList keys;
        // A null node yields an empty list, because the loop condition checks the node before
        // counting its children.
        for (int i = 0; node && i < node->childCount(); ++i) keys << KeyedTree::Key(node->child(i));
        return keys;
    }

    ScratchDir dir;
};

} // namespace

TEST_F(BookTreeTest, RootChaptersAndDrawingsWithKeysTagsPicturesAndNesting)
{
    Fixtures::AddToDataFolder(dir.path(), "d85", Book());
    frmExplore* w = Open("D85-1");
    KeyedTree& t = *w->TVbook;

    QTreeWidgetItem* root = t.Node("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(t.topLevelItemCount(), 1);
    // The title is trimmed, and the bracketed version is the first row's remark, V2.1. The English
    // test nulls that remark and gets an empty version.
    EXPECT_EQ(root->text(0), "推土机 D85 Bulldozer [版本:V2.1]");
    EXPECT_EQ(KeyedTree::Tag(root), "Root");
    EXPECT_EQ(KeyedTree::Picture(root), 3);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(Children(root), QStringList({"BC01", "BC02"}));

    QTreeWidgetItem* c1 = t.Node("BC01");
    // Chapter names are upper-cased: "Engine" becomes "ENGINE", while the Chinese text is
    // unchanged.
    EXPECT_EQ(c1->text(0), "发动机 ENGINE");
    EXPECT_EQ(KeyedTree::Tag(c1), "C");
    EXPECT_EQ(KeyedTree::Picture(c1), 5);
    EXPECT_FALSE(c1->isExpanded());
    EXPECT_EQ(Children(c1), QStringList({"BE100", "BE200", "BE300"}));   // ascending 序号
    EXPECT_EQ(Children(t.Node("BE100")), QStringList({"BE110"}));
    EXPECT_EQ(Children(t.Node("BC02")), QStringList({"BF100"}));

    QTreeWidgetItem* e110 = t.Node("BE110");
    // A drawing node shows its key, a dot and its upper-cased name.
    EXPECT_EQ(e110->text(0), "E110.气门 VALVE");
    EXPECT_EQ(KeyedTree::Tag(e110), "D1");
    EXPECT_EQ(KeyedTree::Picture(e110), 6);
    EXPECT_EQ(t.Node("BF100")->text(0), "F100.车架总成");
    EXPECT_EQ(t.Node("BX100"), nullptr);                          // its parent came later
    EXPECT_EQ(t.Node("BX200"), nullptr);                          // and so did its child's

    // The catalogue stays open for the drawing pages.
    EXPECT_EQ(ModExplor::CurrentBookPath, dir.path() + "/d85/book.sd");
    // The connection text is built around the absolute path of the catalogue's book.sd.
    EXPECT_EQ(ModExplor::BookConnectionString,
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir.path() + "/d85/book.sd;Persist Security Info=False");
    ASSERT_TRUE(ModExplor::BookConnection);
    EXPECT_TRUE(ModExplor::BookConnection->IsOpen());
    // The connection stays open, but no recordset is left open once the tree has been built.
    EXPECT_FALSE(ModExplor::BookRecordset);

    // Again: rebuilt from scratch, all chapters collapsed.
    c1->setExpanded(true);
    // A second click rebuilds the tree, so the expansion just set on c1 is lost.
    w->TVbooks_Click();
    EXPECT_FALSE(w->TVbook->Node("BC01")->isExpanded());
    EXPECT_EQ(Children(w->TVbook->Node("BC01")), QStringList({"BE100", "BE200", "BE300"}));
}

TEST_F(BookTreeTest, EnglishTextsAndANullRemark)
{
    ModExplor::LanguageFlag = QStringLiteral("1");
    Fixtures::Catalogue c = Book();
    c.rows[0].remark = QVariant();
    Fixtures::AddToDataFolder(dir.path(), "d85", c);
    frmExplore* w = Open("D85-1");
    // In English only the text after the first space is kept, then upper-cased: "推土机 D85
    // Bulldozer" becomes "D85 BULLDOZER". A null remark leaves the version brackets empty.
    EXPECT_EQ(w->TVbook->Node("Root")->text(0), "D85 BULLDOZER [ver:]");
    EXPECT_EQ(w->TVbook->Node("BC02")->text(0), "FRAME");
    EXPECT_EQ(w->TVbook->Node("BE110")->text(0), "E110.VALVE");
    EXPECT_EQ(w->TVbook->Node("BF100")->text(0), "F100.车架总成");   // no space: the whole name
}

TEST_F(BookTreeTest, CoverIsShownAtItsNaturalSizeUpToEightThousandTwips)
{
    struct Case { float w, h, shownW, shownH; };
    // The larger side is scaled down to 8000 and the other side keeps the ratio, so 6000 x 12000
    // gives 4000 x 8000. Sizes already within 8000 on both sides are unchanged.
    const Case table[] = {
        {12000, 6000, 8000, 4000}, {6000, 5000, 6000, 5000}, {9000, 9000, 8000, 8000},
        {6000, 12000, 4000, 8000}, {9000, 4500, 8000, 4000}, {4500, 9000, 4000, 8000}, {8000, 8000, 8000, 8000},
    };
    for (const Case& c : table) {
        float w = c.w, h = c.h;
        BookTree::LimitCoverSize(w, h);
        EXPECT_FLOAT_EQ(w, c.shownW) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(h, c.shownH) << c.w << " x " << c.h;
    }

    Fixtures::Catalogue big = Book();
    big.coverSize = QSize(800, 400);                  // 12000 x 6000 twips
    Fixtures::AddToDataFolder(dir.path(), "d85", big);
    frmExplore* w = Open("D85-1");
    // The picture is stretched to the limited size and placed at 0,0. NaturalWidth and
    // NaturalHeight keep the unlimited twips, and the scroll area's content matches the shown
    // size.
    ASSERT_TRUE(w->imgMain->HasPicture());
    EXPECT_TRUE(w->imgMain->Stretch());
    EXPECT_FLOAT_EQ(w->imgMain->Width(), 8000);
    EXPECT_FLOAT_EQ(w->imgMain->Height(), 4000);
    EXPECT_FLOAT_EQ(w->imgMain->Left(), 0);
    EXPECT_FLOAT_EQ(w->imgMain->Top(), 0);
    EXPECT_FLOAT_EQ(w->NaturalWidth, 12000);
    EXPECT_EQ(w->NaturalHeight, 6000);
    EXPECT_EQ(w->S1->ContentWidth(), 8000);
    EXPECT_EQ(w->S1->ContentHeight(), 4000);

    // A small cover keeps its size; a cover named in other letter case is found.
    Fixtures::Catalogue small = Book("D65-1");
    small.coverSize = QSize(300, 200);
    const QString folder = Fixtures::AddToDataFolder(dir.path(), "d65", small);
    // Renaming the cover to upper case checks that the lookup ignores letter case.
    ASSERT_TRUE(QFile::rename(folder + "Cover.gif", folder + "COVER.GIF"));
    // The library is refreshed so that the newly added D65-1 catalogue has a node to select.
    w->RefreshLibrary();
    Open("D65-1");
    ASSERT_TRUE(w->imgMain->HasPicture());
    EXPECT_FLOAT_EQ(w->imgMain->Width(), 4500);
    EXPECT_FLOAT_EQ(w->imgMain->Height(), 3000);
    EXPECT_FLOAT_EQ(w->NaturalWidth, 4500);
    EXPECT_EQ(w->S1->ContentHeight(), 3000);
}

TEST_F(BookTreeTest, MissingOrBrokenCoverKeepsTheBookTreeAndClosesTheCatalogue)
{
    const QString missing = Fixtures::AddToDataFolder(dir.path(), "missing", Book("M-1"));
    // M-1 keeps its book but has no cover file at all.
    QFile::remove(missing + "Cover.gif");
    // Covers that are there but refused, the drawing area says why (a missing one is no news).
    struct Broken { const char* key; QByteArray bytes; const char* notice; };
    const Broken broken[] = {
        // Its "screen size" is the text's bytes: 29740 x 26728 pixels.
        {"B-1", "GIF89a, then nothing a picture reader accepts", "/Cover.gif：图片太大，无法显示。"},
        {"B-0", QByteArray("GIF89a\x10\x00\x10\x00", 10), "/Cover.gif：图片文件已损坏。"},
        {"B-2", HostilePictures::PngWithHugeTextChunk(), "/Cover.gif：图片文件已损坏。"},
        {"B-3", HostilePictures::GifClaiming65535(), "/Cover.gif：图片太大，无法显示。"},
    };
    for (const Broken& b : broken) {
        // Each refused cover replaces the fixture's cover file with the listed bytes.
        QFile f(Fixtures::AddToDataFolder(dir.path(), b.key, Book(b.key)) + "Cover.gif");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b.bytes);
    }

    // In every case the book tree is still built, no picture is loaded, the content size is zero,
    // and the connection object exists but is closed.
    for (const char* key : {"M-1", "B-0", "B-1", "B-2", "B-3"}) {
        SCOPED_TRACE(key);
        frmExplore* w = Open(key);
        EXPECT_NE(w->TVbook->Node("BE110"), nullptr);
        EXPECT_FALSE(w->imgMain->HasPicture());
        EXPECT_EQ(w->S1->ContentWidth(), 0);
        EXPECT_EQ(w->S1->ContentHeight(), 0);
        ASSERT_TRUE(ModExplor::BookConnection);
        EXPECT_FALSE(ModExplor::BookConnection->IsOpen());
        // A hidden notice counts as no text.
        const QString shown = w->lbPictureNotice->isHidden() ? QString() : w->lbPictureNotice->text();
        // A refused cover's notice starts with the common prefix and ends with the file name and
        // that cover's reason.
        for (const Broken& b : broken)
            if (qstrcmp(b.key, key) == 0) EXPECT_TRUE(shown.startsWith(QStringLiteral("无法显示图片 ")) && shown.endsWith(QString::fromUtf8(b.notice))) << shown.toStdString();
        if (qstrcmp(key, "M-1") == 0) EXPECT_EQ(shown.toStdString(), "");
    }
    // None of these failures opens a dialog; they are reported only through the notice.
    EXPECT_TRUE(Dialogs::Script::Record().isEmpty());
}

TEST_F(BookTreeTest, ADatabaseThatCannotBeOpenedLeavesTheBookTreeEmptyButShowsTheCover)
{
    const QString folder = Fixtures::AddToDataFolder(dir.path(), "d85", Book());
    frmExplore* w = Forms::get<frmExplore>();
    QFile f(folder + "book.sd");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));   // damaged after the library was read
    f.write(QByteArray("not a database ").repeated(100));
    f.close();
    Open("D85-1");
    // Damaging book.sd after the library was read empties the book tree. The cover is still shown,
    // and no dialog opens.
    EXPECT_EQ(w->TVbook->topLevelItemCount(), 0);
    EXPECT_TRUE(w->imgMain->HasPicture());
    EXPECT_TRUE(Dialogs::Script::Record().isEmpty());
}

TEST_F(BookTreeTest, ASeriesNodeEmptiesTheBookTreeAndThePage)
{
    Fixtures::AddToDataFolder(dir.path(), "d85", Book());
    frmExplore* w = Open("D85-1");
    ASSERT_GT(w->TVbook->Count(), 0);
    // What a drawing page leaves behind.
    w->LVpart->AddColumn("A", 600);
    w->LVpart->AddRow("B6D125-111", "1");
    w->HotImg->Load(1)->show();
    w->Shp->show();
    w->lbTitle->show();

    // S1 is the series key taken from the catalogue's series text "S1:…".
    w->TVbooks->Select(w->TVbooks->Node("S1"));
    w->TVbooks_Click();
    EXPECT_EQ(w->TVbook->topLevelItemCount(), 0);
    EXPECT_EQ(w->LVpart->Count(), 0);
    EXPECT_EQ(w->LVpart->ColumnCount(), 1);          // the headings stay
    // UBound back at 0 shows that the element loaded as 1 has been unloaded.
    EXPECT_EQ(w->HotImg->UBound(), 0);
    EXPECT_FALSE(w->imgMain->HasPicture());
    EXPECT_FALSE(w->Shp->isVisible());
    EXPECT_FALSE(w->lbTitle->isVisible());
    EXPECT_EQ(w->S1->ContentWidth(), 0);
}

TEST_F(BookTreeTest, OnlyMouseClicksInTheLibraryTreeOpenACatalogue)
{
    Fixtures::AddToDataFolder(dir.path(), "d85", Book());
    Fixtures::AddToDataFolder(dir.path(), "d65", Book("D65-1"));
    Fixtures::Catalogue other("L-1", "装载机 Loader", "S2:装载机 Loaders");
    other.Chapter("L01", "铲斗 Bucket");
    Fixtures::AddToDataFolder(dir.path(), "l1", other);
    frmExplore* w = Forms::get<frmExplore>();
    KeyedTree& books = *w->TVbooks;
    // The window is shown at a fixed size so that item rectangles are real positions for mouse
    // events.
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    books.scrollToItem(books.Node("D85-1"));

    QTest::mouseClick(books.viewport(), Qt::LeftButton, {}, books.visualItemRect(books.Node("D85-1")).center());
    EXPECT_EQ(books.SelectedNode(), books.Node("D85-1"));
    ASSERT_NE(w->TVbook->Node("BE100"), nullptr);

    // The keyboard moves the selection but opens nothing.
    books.setFocus();
    QTest::keyClick(books.viewport(), Qt::Key_Down);
    // If Down could not move off D85-1, Up is used instead, so the selection surely changes.
    if (books.SelectedNode() == books.Node("D85-1")) QTest::keyClick(books.viewport(), Qt::Key_Up);
    EXPECT_NE(books.SelectedNode(), books.Node("D85-1"));
    // BE100 is still present, so the keyboard neither rebuilt nor cleared the book tree.
    EXPECT_NE(w->TVbook->Node("BE100"), nullptr);
    books.Select(books.Node("D85-1"));

    // The expand box of a series node leaves the selection and rebuilds the selected catalogue's tree.
    w->TVbook->Node("BC01")->setExpanded(true);
    QTreeWidgetItem* s2 = books.Node("S2");
    s2->setExpanded(true);
    const QRect r = books.visualItemRect(s2);
    // Half an indentation left of the item's rectangle lands on S2's expand box rather than on its
    // text.
    QTest::mouseClick(books.viewport(), Qt::LeftButton, {}, QPoint(r.left() - books.indentation() / 2, r.center().y()));
    EXPECT_FALSE(s2->isExpanded());
    EXPECT_EQ(books.SelectedNode(), books.Node("D85-1"));
    ASSERT_NE(w->TVbook->Node("BC01"), nullptr);
    // BC01 is collapsed again, so the box click rebuilt the tree for D85-1, the catalogue still
    // selected.
    EXPECT_FALSE(w->TVbook->Node("BC01")->isExpanded());
}

TEST_F(BookTreeTest, ColumnsTheCatalogueLacksReadAsEmpty)
{
    const QString folder = Fixtures::AddToDataFolder(dir.path(), "d85", Book());
    Connection db;
    db.Open(DatabaseConnectionText(folder + "book.sd"));
    // Both columns are dropped from the catalogue's table before it is opened. Opening still
    // succeeds, and the version reads as empty.
    for (const char* column : {"备注", "文件"})
        db.Execute(QStringLiteral("alter table tblBook drop column ") + QString::fromUtf8(column));
    db.Close();
    frmExplore* w = Open("D85-1");
    EXPECT_EQ(w->TVbook->Node("Root")->text(0), "推土机 D85 Bulldozer [版本:]");
    EXPECT_EQ(Children(w->TVbook->Node("Root")), QStringList({"BC01", "BC02"}));
    EXPECT_NE(w->TVbook->Node("BE110"), nullptr);
}
