// The part search over real catalogue folders, and the jump to a hit.
#include "Fixtures.h"
#include "ModExplor.h"
#include "TestSupport.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "controls/KeyedTree.h"
#include "controls/ReportList.h"
#include "search/frmQuery.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
class Search : public ::testing::Test {
protected:
    // Each test starts with the language flag unset and a data path ending in a slash, because
    // expected paths are built as DataPath + folder + "/book.sd".
    void SetUp() override
    {
        ModExplor::SetProgramFolder(program.path());
        ModExplor::LanguageFlag = QVariant();
        ModExplor::DataPath = data.path() + "/";
    }
    // Unloads the query window, then the main window, and lets pending events run, so no window or
    // deferred deletion carries into the next test.
    void TearDown() override
    {
        Forms::unload<frmQuery>();
        Forms::unload<frmExplore>();
        Settle();
    }

    // Builds a catalogue with one chapter "C1" holding one drawing "D<id>". Its parts are numbered
    // in list order, each named "螺栓 BOLT " plus the part number, and the catalogue is written into
    // its own folder under the data path.
    void AddCatalogue(const QString& folder, const QString& id, const QStringList& parts, const QString& prefix = "S1")
    {
        Fixtures::Catalogue c(id, "推土机 Bulldozer " + id, prefix + ":推土机 Bulldozers");
        c.Chapter("C1", "发动机 Engine").Drawing("D" + id, "气缸 Cylinder", "C1", 1);
        int serial = 1;
        for (const QString& p : parts) c.Part("D" + id, serial++, p, "螺栓 BOLT " + p, 1, 2.5, 0.1, 10 * serial, 10 * serial);
        Fixtures::AddToDataFolder(data.path(), folder, c);
    }

    // Fills the number box, the name box and the exact-match box of the form Forms::get returns,
    // then runs the search as the button would. Tests that keep the first returned pointer across
    // calls rely on getting the same loaded window back.
    frmQuery* Run(const QString& number, const QString& name = QString(), bool exact = false)
    {
        frmQuery* q = Forms::get<frmQuery>();
        q->txtNO->setText(number);
        q->txtName->setText(name);
        q->chk1->setChecked(exact);
        q->cmdQuery_Click();
        return q;
    }

    // Hits as "catalogue:part" in list order, checking the numbering on the way.
    QStringList Hits(frmQuery* q)
    {
        QStringList out;
        for (int r = 1; r <= q->lvResult->Count(); ++r) {
            EXPECT_EQ(q->lvResult->Text(r), QString::number(r));
            EXPECT_EQ(q->lvResult->Key(r), "B" + QString::number(r));
            // Column 3 holds the catalogue id and column 1 the part number, so a hit reads like
            // "CAT-B:1234".
            out << q->lvResult->SubItem(r, 3) + ":" + q->lvResult->SubItem(r, 1);
        }
        return out;
    }

    // The visiting order of the data folder: last listed first.
    QStringList VisitOrder()
    {
        // QDir::Unsorted keeps the file system's own order, which the search follows backwards;
        // tests compare against this instead of assuming alphabetical order.
        QStringList names = QDir(data.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        std::reverse(names.begin(), names.end());
        return names;
    }

    ScratchDir program;
    ScratchDir data;
};
} // namespace

TEST_F(Search, QueryTextIsBuiltFromTheInputs)
{
    // Every query starts with this head. The cases show that inputs are trimmed, that an exact
    // match uses "=" and a partial one "like '%…%'", and that the name clause is prefixed with a
    // space.
    const QString head = "select A.*,(select B.图号 from tblBook B where B.级='Root') as CheXingID from tblBook A where 1 ";
    EXPECT_EQ(frmQuery::BuildQueryText(" 123 ", "", false), head + "and 图号 like '%123%' ");
    EXPECT_EQ(frmQuery::BuildQueryText("123", "", true), head + "and 图号='123' ");
    EXPECT_EQ(frmQuery::BuildQueryText("", "BOLT", true), head + " and 名称 = 'BOLT'");
    EXPECT_EQ(frmQuery::BuildQueryText("1", " BOLT ", false), head + "and 图号 like '%1%'  and 名称 like '%BOLT%'");
    // The apostrophe is doubled inside the quoted literal, so O'RING becomes 'O''RING'.
    EXPECT_EQ(frmQuery::BuildQueryText("O'RING", "", true), head + "and 图号='O''RING' ");
}

TEST_F(Search, PartialAndExactMatchingAcrossCatalogues)
{
    // As a partial match, "1234" finds 1234-01 and 99-1234 in CAT-A and 1234 in CAT-B, three hits;
    // 5555 and 777 do not match.
    AddCatalogue("a", "CAT-A", {"1234-01", "99-1234", "5555"});
    AddCatalogue("b", "CAT-B", {"1234", "777"});
    frmQuery* q = Run("1234");
    QStringList hits = Hits(q);
    EXPECT_EQ(hits.size(), 3);
    // Catalogues visited from the last listed folder to the first.
    const QStringList order = VisitOrder();
    // Which catalogue comes first depends on the folder order, so the expectation follows
    // VisitOrder.
    EXPECT_TRUE(hits.first().startsWith(order.first() == "a" ? "CAT-A" : "CAT-B"));
    for (const QString& h : hits) EXPECT_TRUE(h.contains("1234")) << h.toStdString();
    // The path column names the book.sd of the first visited folder, and the parent column names
    // the drawing, "D" plus the catalogue id.
    EXPECT_EQ(q->lvResult->SubItem(1, frmQuery::PathColumn), ModExplor::DataPath + order.first() + "/book.sd");
    EXPECT_EQ(q->lvResult->SubItem(1, frmQuery::ParentColumn), "D" + q->lvResult->SubItem(1, 3));
    EXPECT_EQ(q->lvResult->headerItem()->text(frmQuery::CatalogueColumn), "目录名称(Catalogue)");
    EXPECT_EQ(q->lvResult->headerItem()->text(frmQuery::PathColumn), "路径(Path)");
    EXPECT_EQ(q->lvResult->headerItem()->text(frmQuery::FigureColumn), "图序号(Fig. No.)");
    EXPECT_EQ(q->lbHits->text(), "找到 3 条结果");

    // Exact matching drops 1234-01 and 99-1234, leaving only CAT-B's part.
    q = Run("1234", QString(), true);
    EXPECT_EQ(Hits(q), QStringList{"CAT-B:1234"});
    // A new search numbers from 1 again.
    EXPECT_EQ(q->lvResult->Text(1), "1");
}

TEST_F(Search, NameAndBothInputsAndBlanks)
{
    AddCatalogue("a", "CAT-A", {"1234-01", "5555"});
    // The name clause matches "螺栓 BOLT 5555" against "bolt 5555" regardless of letter case.
    frmQuery* q = Run("", "bolt 5555");             // like is case-insensitive
    EXPECT_EQ(Hits(q), QStringList{"CAT-A:5555"});
    // Number and name are joined with "and". The only part matching 1234 is named "螺栓 BOLT
    // 1234-01", so no part matches both.
    q = Run("1234", "5555");
    EXPECT_TRUE(Hits(q).isEmpty());
    // Said in the window, not in a box.
    EXPECT_EQ(q->lbHits->text(), "没有找到符合条件的零件。");
    // Inputs made only of blanks trim to nothing: the list is emptied but keeps its eight columns,
    // and the count label stays blank.
    q = Run("   ", "  ");
    EXPECT_EQ(q->lvResult->Count(), 0);
    EXPECT_EQ(q->lvResult->ColumnCount(), 8);
    EXPECT_TRUE(q->lbHits->text().isEmpty());
    // No condition on the level: a chapter number is a hit too.
    q = Run("C1", QString(), true);
    EXPECT_EQ(Hits(q), QStringList{"CAT-A:C1"});
}

TEST_F(Search, ApostropheFindsThePart)
{
    AddCatalogue("a", "CAT-A", {"O'RING", "ORING"});
    EXPECT_EQ(Hits(Run("O'RING", QString(), true)), QStringList{"CAT-A:O'RING"});
    // A lone apostrophe as a partial number finds only the part that contains one.
    EXPECT_EQ(Hits(Run("'", QString(), false)), QStringList{"CAT-A:O'RING"});
}

TEST_F(Search, DamagedCatalogueIsSkipped)
{
    AddCatalogue("a", "CAT-A", {"1234"});
    // One folder holds 4096 bytes of junk in place of a catalogue and another holds nothing; the
    // search must pass over both without stopping.
    QDir(data.path()).mkdir("broken");
    QFile f(data.file("broken/book.sd"));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(4096, 'x'));
    f.close();
    QDir(data.path()).mkdir("empty");
    AddCatalogue("c", "CAT-C", {"1234-9"});
    QStringList hits = Hits(Run("1234"));
    // Sorted because the visiting order follows the file system.
    hits.sort();
    EXPECT_EQ(hits, (QStringList{"CAT-A:1234", "CAT-C:1234-9"}));
    // The search must not create a book file in the empty folder, and must leave the shared
    // connection and recordset globals null afterwards.
    EXPECT_FALSE(QFile::exists(data.file("empty/book.sd")));
    EXPECT_EQ(ModExplor::BookConnection, nullptr);
    EXPECT_EQ(ModExplor::BookRecordset, nullptr);
}

TEST_F(Search, JumpOpensTheCatalogueTheDrawingAndThePart)
{
    AddCatalogue("a", "CAT-A", {"A-1", "A-2"}, "S1");
    AddCatalogue("b", "CAT-B", {"B-1", "B-2", "B-3"}, "S2");
    frmExplore* main = Forms::get<frmExplore>();
    // The main window shows the other catalogue first.
    main->TVbooks->Select(main->TVbooks->Node("CAT-A"));
    main->TVbooks_Click();

    frmQuery* q = Run("B-3", QString(), true);
    ASSERT_EQ(q->lvResult->Count(), 1);
    q->lvResult->Select(1);
    // The double-click should select CAT-B in the catalogue tree, its drawing in the book tree,
    // and the third part row, since B-3 has serial 3.
    q->lvResult_DblClick();
    EXPECT_EQ(KeyedTree::Key(main->TVbooks->SelectedNode()), "CAT-B");
    EXPECT_EQ(KeyedTree::Key(main->TVbook->SelectedNode()), "BDCAT-B");
    ASSERT_EQ(main->LVpart->Count(), 3);
    EXPECT_EQ(main->LVpart->SelectedRow(), 3);
    EXPECT_EQ(main->LVpart->SubItem(3, 1), "B-3");
}

TEST_F(Search, JumpToAMissingCatalogueStillRunsEveryStep)
{
    AddCatalogue("a", "CAT-A", {"A-1"});
    frmExplore* main = Forms::get<frmExplore>();
    frmQuery* q = Run("A-1", QString(), true);
    ASSERT_EQ(q->lvResult->Count(), 1);
    // The folder and the tree entries are removed after the search, so the hit points at a
    // catalogue that no longer exists.
    QDir(data.file("a")).removeRecursively();
    main->TVbooks->RemoveAll();
    q->lvResult->Select(1);
    q->lvResult_DblClick();          // nothing to find; no crash
    EXPECT_EQ(main->LVpart->Count(), 0);
}

TEST_F(Search, SecondStartWhileSearchingIsIgnored)
{
    // Four catalogues each hold X-1, so a complete search gives four hits.
    for (int i = 0; i < 4; ++i) AddCatalogue(QString("c%1").arg(i), QString("CAT-%1").arg(i), {"X-1"});
    frmQuery* q = Forms::get<frmQuery>();
    q->txtNO->setText("X-1");
    // A click that arrives while the first search lets events run.
    bool nested = false;
    // The queued call runs only once the first search processes events. That nested click must be
    // ignored, leaving four hits rather than a doubled or cleared list.
    QMetaObject::invokeMethod(q, [&] { nested = true; q->cmdQuery_Click(); }, Qt::QueuedConnection);
    q->cmdQuery_Click();
    EXPECT_TRUE(nested);
    EXPECT_EQ(Hits(q).size(), 4);
}

TEST_F(Search, FindsPartsInJetCatalogues)
{
    AddCatalogue("a", "CAT-A", {"J-100"});
    AddCatalogue("b", "CAT-B", {"J-100-2"});
    // CAT-B's book is turned into a Jet file, so one search covers both kinds of file.
    Fixtures::SaveAsJet(data.file("b/book.sd"));
    QStringList hits = Hits(Run("J-100"));
    hits.sort();
    EXPECT_EQ(hits, (QStringList{"CAT-A:J-100", "CAT-B:J-100-2"}));
    // Searching never writes: the Jet file stays a Jet file, with no upgrade beside it.
    EXPECT_FALSE(QFile::exists(data.file("b/book.sd.jet")));
}

// The catalogue's name by language, the figure number, the count; a part used at two callouts of one drawing
// jumps to the callout of the hit.
TEST_F(Search, HitsTellCatalogueAndCalloutApart)
{
    Fixtures::Catalogue c("CAT-A", "推土机 Bulldozer D85", "S1:推土机 Bulldozers");
    c.Chapter("C1", "发动机 Engine").Drawing("DCAT-A", "气缸 Cylinder", "C1", 1);
    // W-1 appears twice in the drawing, at serials 1 and 3, with B-1 between them.
    c.Part("DCAT-A", 1, "W-1", "垫圈 WASHER", 1, 1, 0.1, 20, 20);
    c.Part("DCAT-A", 2, "B-1", "螺栓 BOLT", 1, 1, 0.1, 40, 40);
    c.Part("DCAT-A", 3, "W-1", "垫圈 WASHER", 1, 1, 0.1, 60, 60);
    Fixtures::AddToDataFolder(data.path(), "a", c);
    struct Case { const char* language; const char* name; const char* count; };
    // An unset flag gives the full name and the Chinese count; flag "1" gives the English part of
    // the name and "2 hits".
    const Case cases[] = {{"", "推土机 Bulldozer D85", "找到 2 条结果"}, {"1", "Bulldozer D85", "2 hits"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        ModExplor::LanguageFlag = QString::fromLatin1(k.language);
        frmExplore* main = Forms::get<frmExplore>();
        frmQuery* q = Run("W-1", QString(), true);
        ASSERT_EQ(q->lvResult->Count(), 2);
        EXPECT_EQ(q->lbHits->text(), QString::fromUtf8(k.count));
        QStringList figures;
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(q->lvResult->SubItem(r, frmQuery::CatalogueColumn), QString::fromUtf8(k.name));
            figures << q->lvResult->SubItem(r, frmQuery::FigureColumn);
        }
        figures.sort();
        EXPECT_EQ(figures, (QStringList{"1", "3"}));
        // The row whose figure is 3 may be row 1 or row 2, depending on hit order. The other row
        // is then 3 - third, so third 2 gives row 1.
        const int third = q->lvResult->SubItem(1, frmQuery::FigureColumn) == "3" ? 1 : 2;
        q->lvResult->Select(third);
        q->lvResult_DblClick();
        EXPECT_EQ(main->LVpart->SelectedRow(), 3);
        q->lvResult->Select(3 - third);
        q->lvResult_DblClick();
        EXPECT_EQ(main->LVpart->SelectedRow(), 1);
        // Unloading both windows makes the next language case build them afresh.
        Forms::unload<frmQuery>();
        Forms::unload<frmExplore>();
        Settle();
    }
    // Resets the flag so later tests start with it unset.
    ModExplor::LanguageFlag = QVariant();
}

TEST_F(Search, NothingFoundInEnglish)
{
    ModExplor::LanguageFlag = "1";
    AddCatalogue("a", "CAT-A", {"1234"});
    // q stays the window from this first Run, so the second Run must update the same form for the
    // label check after it.
    frmQuery* q = Run("nothing like it");
    EXPECT_EQ(q->lvResult->Count(), 0);
    EXPECT_EQ(q->lbHits->text(), "Nothing found.");
    EXPECT_EQ(Hits(Run("1234")).size(), 1);
    EXPECT_EQ(q->lbHits->text(), "1 hit");
    ModExplor::LanguageFlag = QVariant();
}
