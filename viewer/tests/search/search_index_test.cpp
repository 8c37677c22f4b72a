// The search index against the search of the catalogue files: the same hits in the same order, the same
// library tree, and the index's troubles never costing a hit.
#include "Fixtures.h"
#include "ModExplor.h"
#include "TestSupport.h"
#include "catalogue/frmExplore.h"
#include "common/Forms.h"
#include "controls/KeyedTree.h"
#include "controls/ReportList.h"
#include "data/CatalogueSchema.h"
#include "data/SearchIndex.h"
#include "import/PriceImport.h"
#include "search/IndexUpdater.h"
#include "search/IndexedSearch.h"
#include "search/frmQuery.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>

using namespace TestSupport;

namespace {

struct Terms {
    QString number, name;
    bool exact = false;
};

std::ostream& operator<<(std::ostream& out, const Terms& t)
{
    return out << "[" << t.number.toStdString() << "] [" << t.name.toStdString() << "]" << (t.exact ? " exact" : "");
}

class IndexedSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModExplor::SetProgramFolder(program.path());
        ModExplor::LanguageFlag = QVariant();
        ModExplor::DataPath = data.path() + "/";
        DropIndex();
    }
    void TearDown() override
    {
        IndexUpdater::Stop();
        Forms::unload<frmQuery>();
        Forms::unload<frmExplore>();
        Settle();
        DropIndex();
    }

    // A file written a minute ago, as catalogues on a user's disk are: the index trusts its state at once.
    static void Age(const QString& file, int seconds = 60)
    {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        const timespec then{now.tv_sec - seconds, now.tv_nsec};
        const timespec times[2] = {then, then};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    }

    void Add(const QString& folder, const Fixtures::Catalogue& c)
    {
        QDir().mkpath(data.file(folder));
        c.WriteDatabase(data.file(folder + "/book.sd"));
        Age(data.file(folder + "/book.sd"));
    }

    static Fixtures::Catalogue Catalogue(const QString& id, const QStringList& parts, const QStringList& names = {})
    {
        Fixtures::Catalogue c(id, "推土机 Bulldozer " + id, "S1:推土机 Bulldozers-S1" + id.left(1) + ":系列 Series");
        c.Chapter("C1", "发动机 Engine").Drawing("D1001", "气缸 Cylinder", "C1", 1);
        for (int i = 0; i < parts.size(); ++i)
            c.Part("D1001", i + 1, parts[i], i < names.size() ? names[i] : "螺栓 BOLT " + parts[i], 1, 2.5);
        return c;
    }

    void BuildIndex()
    {
        IndexUpdater::Start(ModExplor::DataPath);
        ASSERT_TRUE(IndexUpdater::WaitIdle(60000));
    }

    static void DropIndex()
    {
        IndexUpdater::Stop();
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(SearchIndex::DefaultPath() + suffix);
    }

    // Whether the search answers the catalogue of folder from the index.
    static bool FromIndex(const QString& folder)
    {
        const IndexedSearch indexed({"x", QString(), false});
        const auto entry = indexed.Fresh(ModExplor::DataPath + folder + "/");
        return entry && entry->rows;
    }

    // Every row of the result list, every column, in order; and the note of a full list.
    static QStringList Search(const Terms& t)
    {
        frmQuery* q = Forms::get<frmQuery>();
        q->txtNO->setText(t.number);
        q->txtName->setText(t.name);
        q->chk1->setChecked(t.exact);
        q->cmdQuery_Click();
        QStringList rows;
        for (int r = 1; r <= q->lvResult->Count(); ++r) {
            QStringList cells{q->lvResult->Key(r)};
            for (int c = 0; c < q->lvResult->ColumnCount(); ++c) cells << q->lvResult->SubItem(r, c);
            rows << cells.join('|');
        }
        if (q->lbLimit->isVisibleTo(q)) rows << q->lbLimit->text();
        return rows;
    }

    ScratchDir program;
    ScratchDir data;
};

// A catalogue made by another program, from its statements.
void WriteCatalogue(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Its 图号 compares with letter case (no NOCASE): its answers differ from the index's rules, so the search
// reads its file.
const char* const kCaseSensitiveCatalogue =
    "create table tblBook (级 TEXT, 图号 TEXT, 名称 TEXT COLLATE NOCASE, 归属 TEXT, 序号, 备注 TEXT, 数量, 价格,"
    " 单重, 文件 TEXT, x, y);"
    "insert into tblBook (级, 图号, 名称, 归属) values ('Root', 'CASE', '区分 Case', 'S9:系列 Series');"
    "insert into tblBook (级, 图号, 名称, 归属, 序号) values ('P', 'ab-1001', '螺栓 BOLT', 'D1', 1);"
    "insert into tblBook (级, 图号, 名称, 归属, 序号) values ('P', 'AB-1001', '螺母 NUT', 'D1', 2);";

// Without the columns 序号 and 备注: their cells read as Null.
const char* const kCatalogueWithoutSerials =
    "create table tblBook (级 TEXT COLLATE NOCASE, 图号 TEXT COLLATE NOCASE, 名称 TEXT COLLATE NOCASE,"
    " 归属 TEXT COLLATE NOCASE, 数量, 价格);"
    "insert into tblBook (级, 图号, 名称, 归属) values ('Root', 'BARE', '简 Bare', 'S9:系列 Series');"
    "insert into tblBook (级, 图号, 名称, 归属) values ('P', 'X-1001', '螺栓 BOLT', 'D1');";

} // namespace

TEST_F(IndexedSearchTest, IndexAndFilesGiveTheSameHitsInTheSameOrder)
{
    Add("a", Catalogue("CAT-A",
                       {"ab-1001", "AB-1001", "aB-1001 ", "O'RING", "50%OFF", "5_0", "50X0", "ÉCROU-7", "écrou-7", "1001",
                        "A\"B\"C", "AND", "NEAR(1"},
                       {"螺栓 BOLT", "螺母 NUT", "垫圈 WASHER", "O形圈 O-RING", "螺栓垫 BOLT PAD", "销 PIN", "轴 SHAFT",
                        "螺母 ÉCROU", "螺母 écrou", "螺栓 bolt", "引号 QUOTE", "和 AND", "近 NEAR"}));
    // Rows stored out of order, a drawing whose number matches, parts used twice.
    Add("b", Catalogue("CAT-B", {"Z-1001", "A-1001", "1001", "1001", "%", "_"}));
    QDir().mkpath(data.file("c"));
    WriteCatalogue(data.file("c/book.sd"), kCaseSensitiveCatalogue);
    Age(data.file("c/book.sd"));
    QDir().mkpath(data.file("g"));
    WriteCatalogue(data.file("g/book.sd"), kCatalogueWithoutSerials);
    Age(data.file("g/book.sd"));
    QDir().mkpath(data.file("d"));
    {
        QFile broken(data.file("d/book.sd"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }
    Age(data.file("d/book.sd"));
    QDir().mkpath(data.file("e"));   // no catalogue
    Add("f", Catalogue("CAT-F", {"J-1001", "j-1001"}));
    Fixtures::SaveAsJet(data.file("f/book.sd"));
    Age(data.file("f/book.sd"));

    const QVector<Terms> cases = {
        {"1001"}, {"ab-1001", "", true}, {"AB-1001", "", true}, {"ab-1001 ", "", true}, {"10"}, {"1"}, {"%"}, {"_"},
        {"50%OFF"}, {"5_0"}, {"0%O"}, {"0_0"}, {"%1001%"}, {"'"}, {"O'RING", "", true}, {"o'ring"}, {"écrou"},
        {"ÉCR"}, {"écrou-7", "", true}, {"", "螺栓"}, {"", "螺栓 BOLT", true}, {"", "bolt"}, {"", "螺"},
        {"", "螺栓垫 B"}, {"1001", "BOLT"}, {"1001", "螺栓 bolt", true}, {"\""}, {"A\"B\"C", "", true}, {"AND"},
        {"NEAR(1"}, {"*"}, {"C1", "", true}, {"CAT-B", "", true}, {"no such part"}, {"  "},
    };
    QVector<QStringList> byFiles;
    for (const Terms& t : cases) byFiles << Search(t);
    EXPECT_FALSE(byFiles[0].isEmpty());

    BuildIndex();
    EXPECT_TRUE(FromIndex("a"));
    EXPECT_TRUE(FromIndex("b"));
    EXPECT_TRUE(FromIndex("f"));   // a Jet catalogue, through its converted copy
    EXPECT_FALSE(FromIndex("c"));  // other case rules: its file is searched
    EXPECT_FALSE(FromIndex("d"));
    for (int i = 0; i < cases.size(); ++i) EXPECT_EQ(Search(cases[i]), byFiles[i]) << cases[i];

    // A catalogue changed on disk after it was read: searched in its file until the index has read it again.
    Add("b", Catalogue("CAT-B", {"1001-NEW", "Y-1001"}));
    EXPECT_FALSE(FromIndex("b"));
    const QStringList changed = Search({"1001"});
    EXPECT_TRUE(changed.join(' ').contains("1001-NEW"));
    BuildIndex();
    EXPECT_TRUE(FromIndex("b"));
    EXPECT_EQ(Search({"1001"}), changed);
    DropIndex();
    EXPECT_EQ(Search({"1001"}), changed);
}

TEST_F(IndexedSearchTest, AFullListIsTheSame)
{
    Fixtures::Catalogue big("BIG", "大 Big", "S1:系列 Series");
    big.Chapter("C1", "章 Chapter").Drawing("D1", "图 Drawing", "C1", 1);
    for (int i = 0; i < 33000; ++i) big.Part("D1", i % 50 + 1, QString("P-%1").arg(i), "件 PART", 1);
    Add("big", big);
    Add("small", Catalogue("SMALL", {"P-1"}));
    // Through the trigrams, and a short term tested on every row of the catalogue's range.
    const QVector<Terms> cases = {{"", "PART"}, {"P-"}};
    QVector<QStringList> byFiles;
    for (const Terms& t : cases) {
        byFiles << Search(t);
        ASSERT_EQ(byFiles.last().size(), frmQuery::MaxHits + 1) << t;   // the rows and the note
    }
    BuildIndex();
    ASSERT_TRUE(FromIndex("big"));
    for (int i = 0; i < cases.size(); ++i) EXPECT_EQ(Search(cases[i]), byFiles[i]) << cases[i];
}

TEST_F(IndexedSearchTest, LibraryTreeFromTheIndexIsTheTreeFromTheFiles)
{
    Add("a", Catalogue("CAT-A", {"1"}));
    Add("b", Catalogue("CAT-B", {"2"}));
    Add("c", Catalogue("CAT-A", {"3"}));   // the same key again: not shown
    Fixtures::Catalogue odd("ODD", "奇 Odd", "");   // no library path: at the top
    Add("d", odd);
    QDir().mkpath(data.file("e"));
    QFile(data.file("e/BOOK.SD")).open(QIODevice::WriteOnly);   // in other letter case, and empty
    const auto tree = [] {
        frmExplore* main = Forms::get<frmExplore>();
        main->RefreshLibrary();
        QStringList nodes;
        for (QTreeWidgetItem* n : main->TVbooks->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
            nodes << QStringList{KeyedTree::Key(n), n->text(0), KeyedTree::Tag(n), QString::number(KeyedTree::Picture(n)),
                                 n->parent() ? KeyedTree::Key(n->parent()) : QString()}
                         .join('|');
        return nodes;
    };
    const QStringList byFiles = tree();
    ASSERT_TRUE(IndexUpdater::WaitIdle(60000));   // discovery started the updater
    ASSERT_TRUE(FromIndex("a"));
    EXPECT_EQ(tree(), byFiles);

    // A changed catalogue is read from its file.
    Fixtures::Catalogue renamed("CAT-B", "推土机 Renamed", "S2:新 New");
    Add("b", renamed);
    const QStringList changed = tree();
    EXPECT_NE(changed, byFiles);
    EXPECT_TRUE(changed.join(' ').contains("推土机 RENAMED"));
    ASSERT_TRUE(IndexUpdater::WaitIdle(60000));
    EXPECT_EQ(tree(), changed);
}

TEST_F(IndexedSearchTest, DamagedCatalogueIsSkippedUntilItChanges)
{
    Add("a", Catalogue("CAT-A", {"1001"}));
    QDir().mkpath(data.file("b"));
    {
        QFile broken(data.file("b/book.sd"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }
    Age(data.file("b/book.sd"));
    BuildIndex();
    EXPECT_EQ(Search({"1001"}).size(), 2);   // the part and its drawing D1001
    Add("b", Catalogue("CAT-B", {"1001-B"}));   // mended
    BuildIndex();
    EXPECT_TRUE(FromIndex("b"));
    EXPECT_EQ(Search({"1001"}).size(), 4);
}

TEST_F(IndexedSearchTest, JustWrittenFilesAndPriceImportsAreReadFromTheFile)
{
    Add("a", Catalogue("CAT-A", {"1001"}));
    QDir().mkpath(data.file("b"));
    // Written now: a change within the clock's granularity could follow and keep the file's state.
    Catalogue("CAT-B", {"1001-B"}).WriteDatabase(data.file("b/book.sd"));
    {
        const auto index = SearchIndex::Index::OpenForWriting(ModExplor::DataPath);
        ASSERT_TRUE(index);
        EXPECT_TRUE(index->Update(ModExplor::DataPath + "a/", data.file("a/book.sd")));
        EXPECT_FALSE(index->Update(ModExplor::DataPath + "b/", data.file("b/book.sd")));
    }
    EXPECT_TRUE(FromIndex("a"));
    EXPECT_FALSE(FromIndex("b"));
    EXPECT_EQ(Search({"1001"}).size(), 4);
    // The updater reads it again once it has settled.
    BuildIndex();
    EXPECT_TRUE(FromIndex("b"));

    UpdateCataloguePrices(data.file("a/book.sd"), {{"1001", 9.5}});
    EXPECT_FALSE(FromIndex("a"));
}

TEST_F(IndexedSearchTest, ATroubledIndexFileIsRebuiltOrBypassed)
{
    Add("a", Catalogue("CAT-A", {"1001", "2001"}));
    Add("b", Catalogue("CAT-B", {"1001-B"}));
    const QStringList byFiles = Search({"1001"});
    const QString path = SearchIndex::DefaultPath();

    // Damaged: searches read the files, with one line on standard error; the updater makes it anew.
    BuildIndex();
    {
        QFile index(path);
        ASSERT_TRUE(index.open(QIODevice::ReadWrite));
        index.seek(0);
        index.write(QByteArray(4096, 'x'));
    }
    for (const char* suffix : {"-wal", "-shm"}) QFile::remove(path + suffix);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Search({"1001"}), byFiles);
    EXPECT_EQ(Search({"1001"}), byFiles);
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
    testing::internal::CaptureStderr();
    BuildIndex();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(FromIndex("a"));
    EXPECT_EQ(Search({"1001"}), byFiles);

    // From another version: not used, made anew.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "pragma user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_FALSE(FromIndex("a"));
    EXPECT_EQ(Search({"1001"}), byFiles);
    testing::internal::CaptureStderr();
    BuildIndex();
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()).count('\n'), 1);
    EXPECT_TRUE(FromIndex("a"));
    EXPECT_EQ(Search({"1001"}), byFiles);

    // The cache folder cannot be written: the files are searched.
    DropIndex();
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    ScratchDir other;
    QFile(other.file("cache")).open(QIODevice::WriteOnly);   // a file where the folder should be
    qputenv("XDG_CACHE_HOME", QFile::encodeName(other.file("cache")));
    testing::internal::CaptureStderr();
    BuildIndex();
    BuildIndex();
    const QString unwritable = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(unwritable.count('\n'), 1) << unwritable.toStdString();
    EXPECT_EQ(Search({"1001"}), byFiles);
    qputenv("XDG_CACHE_HOME", cache);
}

// Waits for the hit count the search shows once it has run.
testing::AssertionResult ShowsHits(frmQuery* q, const QString& text)
{
    if (QTest::qWaitFor([&] { return q->lbHits->text() == text; }, 5000)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the window says " << q->lbHits->text().toStdString();
}

TEST_F(IndexedSearchTest, SearchesAsTheUserTypesWhenTheIndexIsFresh)
{
    Add("a", Catalogue("CAT-A", {"1001-A", "2002-A"}));
    Add("b", Catalogue("CAT-B", {"1001-B"}));
    BuildIndex();
    frmQuery* q = Forms::get<frmQuery>();
    q->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(q));

    QTest::keyClicks(q->txtNO, "100");
    EXPECT_EQ(q->lvResult->Count(), 0);   // not while typing
    QTest::qWait(frmQuery::TypingPauseMs / 3);
    QTest::keyClicks(q->txtNO, "1-");
    QTest::qWait(frmQuery::TypingPauseMs / 3);
    EXPECT_EQ(q->lvResult->Count(), 0);
    EXPECT_TRUE(ShowsHits(q, QString("找到 2 条结果")));
    EXPECT_EQ(q->lvResult->SubItem(1, frmQuery::PartColumn).left(5), "1001-");

    // The name box and the exact-matching box search too.
    QTest::keyClicks(q->txtName, "BOLT 1001-B");
    EXPECT_TRUE(ShowsHits(q, QString("找到 1 条结果")));
    QTest::mouseClick(q->chk1, Qt::LeftButton);   // exact: no name is "BOLT 1001-B" exactly
    EXPECT_TRUE(ShowsHits(q, QString("没有找到符合条件的零件。")));
    QTest::mouseClick(q->chk1, Qt::LeftButton);
    q->txtName->clear();

    // With a catalogue the index does not know as it is now, typing waits for Enter, which still searches.
    Add("c", Catalogue("CAT-C", {"1001-C"}));
    QTest::keyClick(q->txtNO, Qt::Key_Backspace);
    EXPECT_TRUE(ShowsHits(q, QString("请按回车键或“查询”按钮开始查询。")));
    QTest::keyClick(q->txtNO, Qt::Key_Return);
    EXPECT_EQ(q->lbHits->text(), "找到 6 条结果");   // the parts and their drawings D1001
    QTest::mouseClick(q->cmdQuery, Qt::LeftButton);
    EXPECT_EQ(q->lbHits->text(), "找到 6 条结果");
}
