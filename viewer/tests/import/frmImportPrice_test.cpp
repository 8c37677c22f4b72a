// The price import window on real catalogues (SQLite files built by the fixture builder) and real
// spreadsheets, driven as a user would: pick a file, press Import, read the message.
#include "Fixtures.h"
#include "ModExplor.h"
#include "TestSupport.h"
#include "XlsxFixture.h"
#include "catalogue/frmExplore.h"
#include "common/Dialogs.h"
#include "common/Forms.h"
#include "data/DataAccess.h"
#include "data/DatabaseFile.h"
#include "import/frmImportPrice.h"
#include "search/IndexUpdater.h"
#include "startup/Restart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using TestSupport::ScratchDir;
using TestSupport::Settle;
using TestSupport::WriteXlsx;

namespace {

// Tests of the price import window, run end to end. Each test builds SQLite catalogues under a
// scratch data folder that ModExplor::DataPath points at and writes a workbook. It puts the
// workbook's path in txtFile, calls cmdApp_Click, then checks the one message captured by
// Dialogs::Script and the prices read straight from the files with the plain SQLite API. The
// fixture resets the language, the data path and the dialog script before each test, and unloads
// the window and settles events after it. Import stops the search index worker after every run
// because a later step or test rewrites the same catalogue files.
const QString kPart = QStringLiteral("部件图号");
// These two header texts are the columns the importer looks up; the refusal messages below name
// them when a sheet lacks either one.
const QString kPrice = QStringLiteral("价格");

// A catalogue with one chapter and two drawings; parts are (number, price) and go on both drawings when twice.
Fixtures::Catalogue MakeCatalogue(const QString& id, const QVector<QPair<QString, QVariant>>& parts)
{
    // Both drawings sit in chapter C01; the loop below spreads the parts over them by serial
    // parity.
    Fixtures::Catalogue c(id);
    c.Chapter(QStringLiteral("C01"), QStringLiteral("发动机 Engine"))
        .Drawing(QStringLiteral("E100"), QStringLiteral("气缸盖 Head"), QStringLiteral("C01"), 1)
        .Drawing(QStringLiteral("E200"), QStringLiteral("缸体 Block"), QStringLiteral("C01"), 2);
    // Example: three parts get serials 1, 2 and 3 and land on E200, E100 and E200, so a part
    // number listed twice ends up on both drawings.
    int serial = 0;
    // The serial is counted before it picks the drawing (the order g++ gave the two when they were one call's
    // arguments; clang gave the other).
    for (const auto& [number, price] : parts) {
        ++serial;
        c.Part(serial % 2 ? QStringLiteral("E200") : QStringLiteral("E100"), serial, number, QStringLiteral("件 Part"), 1, price);
    }
    return c;
}

// The folder name is also the catalogue id; the catalogue is written as book.sd inside that folder
// under the data folder, and that file's path is returned.
QString AddCatalogue(const QString& data, const QString& folder, const QVector<QPair<QString, QVariant>>& parts)
{
    const QString dir = data + QLatin1Char('/') + folder;
    QDir().mkpath(dir);
    MakeCatalogue(folder, parts).WriteDatabase(dir + QStringLiteral("/book.sd"));
    return dir + QStringLiteral("/book.sd");
}

// Runs SQL on a catalogue file with the plain SQLite API; returns the rows as "a|b" texts.
QStringList Sql(const QString& path, const QString& sql)
{
    // Opened read-write without SQLITE_OPEN_CREATE, so a wrong path fails the expectation instead
    // of creating an empty database.
    sqlite3* db = nullptr;
    QStringList rows;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // A failed prepare leaves st null, so the loop reads nothing and an empty list is returned
    // after the failure is reported.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cells << (sqlite3_column_type(st, i) == SQLITE_NULL ? QStringLiteral("Null")
                                                                 : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        rows << cells.join(QLatin1Char('|'));
    }
    // Both calls also run after a failed prepare; sqlite3_finalize on a null statement is a no-op.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// "图号=价格" of the part rows, in table order.
QStringList Prices(const QString& path)
{
    // Numbers in their shortest form: a Jet catalogue's column keeps 3 as 3.0, ours as 3.
    return Sql(path, QStringLiteral("select 图号 || '=' || case when typeof(价格) in ('integer', 'real') "
                                    "then printf('%.15g', 价格) else ifnull(价格, 'Null') end "
                                    "from tblBook where 级 = 'P' order by rowid"));
}

// The fixture owns two scratch folders: data becomes the catalogue data folder and files holds the
// workbooks. The sheets counter numbers each workbook, so no test overwrites one it wrote earlier.
class ImportPrice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "1" selects the English texts most expectations use; tests set "0" for the Chinese ones.
        ModExplor::LanguageFlag = QStringLiteral("1");
        // The trailing slash is part of the data path, as the empty-folder message shows when it
        // prints the folder as "(…/)".
        ModExplor::DataPath = data.path() + QLatin1Char('/');
        Dialogs::Script::Clear();
    }
    void TearDown() override
    {
        // Unloading here means every test gets a freshly built window from Forms::get.
        Forms::unload<frmImportPrice>();
        Settle();
        ModExplor::LanguageFlag = QVariant();
    }

    QString Sheet(const QVector<QVector<QVariant>>& rows, const QString& name = QStringLiteral("Sheet1"))
    {
        // Files are named prices1.xlsx, prices2.xlsx and so on, one per call.
        const QString path = files.file(QStringLiteral("prices%1.xlsx").arg(++sheets));
        // The default sheet name is Sheet1; the refusal test passes "Prices" to get the "no
        // worksheet" message.
        EXPECT_TRUE(WriteXlsx(path, {{name, rows}}));
        return path;
    }

    // Presses Import for the file and returns the message shown.
    QString Import(const QString& file)
    {
        frmImportPrice* w = Forms::get<frmImportPrice>();
        w->txtFile->setText(file);
        // Cleared after setting the text, so Prompts holds only what this run showed.
        Dialogs::Script::Clear();
        w->cmdApp_Click();
        // The import sets the search index's worker reading the catalogues; the next case rewrites them in
        // this same process, which must not happen under the worker's reads.
        IndexUpdater::Stop();
        const QStringList shown = Dialogs::Script::Prompts();
        // Exactly one message per import; extra prompts are joined into the failure text to show
        // what else appeared.
        EXPECT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" / ")).toStdString();
        // With no prompt the helper returns an empty string, so the caller's comparison fails
        // rather than reading past the list.
        return shown.isEmpty() ? QString() : shown.last();
    }

    ScratchDir data, files;
    int sheets = 0;
};

} // namespace

TEST_F(ImportPrice, WritesEachRowsPriceIntoEveryCatalogueAndCountsTheSkippedRows)
{
    // P-1 appears twice in a, so one sheet row updates two part rows there. KEEP has no sheet row
    // and must keep 99. 1234 is stored as text.
    const QString a = AddCatalogue(data.path(), QStringLiteral("a"),
                                   {{"P-1", 1.0}, {"P-1", 2.0}, {"A'B-01", QVariant()}, {"154-15-12715", 1.0},
                                    {"KEEP", 99.0}, {"P-2", 4.0}, {"X-EMPTY", 5.0}, {"X-TEXT", 6.0}, {"1234", 1.0}});
    const QString b = AddCatalogue(data.path(), QStringLiteral("b"), {{"P-1", 8.0}, {"OTHER", 9.0}});
    QDir(data.path()).mkdir(QStringLiteral("not-a-catalogue"));
    Sql(b, QStringLiteral("drop index tblBook_number"));   // as in catalogues made before the index existed
    // A catalogue copied from a case-insensitive disk.
    const QString upper = AddCatalogue(data.path(), QStringLiteral("upper"), {{"P-1", 1.0}});
    // Only the file name's case changes, so the import must find book.sd whatever case it has on
    // disk.
    ASSERT_TRUE(QFile::rename(upper, data.file("upper/BOOK.SD")));
    // A null QVariant is written as an empty cell.
    const QVariant n;
    // Expected skips: X-EMPTY's null and all-space prices give the 2 empty prices, 待定 is the 1
    // non-number, and the row with no part cell is the 1 empty part number. The blank row {}
    // counts in no tally. NOWHERE is the one unknown part. The 12 rows are 2 P-1 sheet rows × 4
    // part rows (2 in a, 1 in b, 1 in upper) plus one each for the other four parts.
    const QString sheet = Sheet({{QStringLiteral("名称"), kPart, kPrice},
                                 {"first", "P-1", 10},
                                 {"later wins", "P-1", QStringLiteral("12.50")},
                                 {"apostrophe", "A'B-01", 3},
                                 {"as text", "154-15-12715", QStringLiteral("12.50")},
                                 {"case", "p-2", 0.75},
                                 {"empty", "X-EMPTY", n},
                                 {"blank", "X-EMPTY", QStringLiteral("  ")},
                                 {"text", "X-TEXT", QStringLiteral("待定")},
                                 {"number cell", 1234, QStringLiteral("7.5 元")},
                                 {"no part", n, 7},
                                 {},
                                 {"absent", "NOWHERE", 1}});

    // Rows given a price: P-1 twice on two rows of a and once in b and upper, A'B-01, 154-15-12715, P-2 (as p-2)
    // and 1234 once each.
    EXPECT_EQ(Import(sheet), QStringLiteral("Import Completely!\n\n"
                                            "Catalogues updated: 3\n"
                                            "Part rows given a new price: 12\n"
                                            "Part numbers found in no catalogue: 1\n"
                                            "    NOWHERE\n"
                                            "Rows skipped because the price is empty: 2\n"
                                            "Rows skipped because the price is not a number: 1\n"
                                            "Rows skipped because the part number is empty: 1"));
    // The later P-1 row wins: 10 is overwritten by the text 12.50, stored as 12.5. The numeric
    // cell 1234 matches the text part number and takes 7.5 from "7.5 元". X-EMPTY and X-TEXT keep 5
    // and 6.
    EXPECT_EQ(Prices(a), QStringList({"P-1=12.5", "P-1=12.5", "A'B-01=3", "154-15-12715=12.5", "KEEP=99", "P-2=0.75",
                                      "X-EMPTY=5", "X-TEXT=6", "1234=7.5"}));
    // b had its index dropped and is still updated; OTHER has no sheet row and keeps 9.
    EXPECT_EQ(Prices(b), QStringList({"P-1=12.5", "OTHER=9"}));
    EXPECT_EQ(Prices(data.file("upper/BOOK.SD")), QStringList({"P-1=12.5"}));
    // Each statement finds its rows through the index, which the import created where it was missing.
    for (const QString& book : {a, b})
        EXPECT_TRUE(Sql(book, QStringLiteral("explain query plan update tblBook set 价格=1 where 图号='P-1'"))
                        .join(' ')
                        .contains(QStringLiteral("USING INDEX")));
    // The folder without a book.sd still has none, so the import does not create catalogues.
    EXPECT_FALSE(QFileInfo::exists(data.file("not-a-catalogue/book.sd")));

    // Rerunning the same sheet gives the same counts, so a row counts as given a new price even
    // when the value was already there.
    ModExplor::LanguageFlag = QStringLiteral("0");
    EXPECT_TRUE(Import(sheet).startsWith(QStringLiteral("价格导入完毕！\n\n已更新的目录：3 个\n得到新价格的零件行：12 行\n"
                                                        "在所有目录中都找不到的部件图号：1 个\n    NOWHERE\n价格为空而跳过的行：2 行")));
}

TEST_F(ImportPrice, BinaryAndOpenXmlWorkbooksGiveTheSameCatalogue)
{
    // Each workbook in the loop is expected to give exactly these catalogue prices; the xlsx built
    // below lists the rows with the name column second.
    const QVector<QPair<QString, QVariant>> parts = {
        {"154-15-12715", 1.0}, {"A'B-01", 1.0}, {"1234", 1.0}, {"XX-EMPTY", 5.0}, {"XX-NONAME", 1.0}, {"XX-TEXT", 6.0}};
    const QString xlsx = Sheet({{kPart, QStringLiteral("名称"), kPrice},
                                {"154-15-12715", "齿轮", 12.5}, {"A'B-01", "垫片", 3}, {1234, "螺栓", 0.75},
                                {"XX-EMPTY", "空价格", QVariant()}, {"XX-NONAME", QVariant(), 8}, {"XX-TEXT", "文字价格", "待定"}});
    for (const QString& file : {TestSupport::Fixture("prices-lo.xls"), TestSupport::Fixture("prices-sheetjs.xls"),
                                TestSupport::Fixture("prices-sheetjs-empty.xls"), TestSupport::Fixture("prices-xlwt.xls"), xlsx}) {
        SCOPED_TRACE(file.toStdString());
        // Built at the same path on every pass, so each workbook is checked against the same
        // starting prices.
        const QString book = AddCatalogue(data.path(), QStringLiteral("one"), parts);
        const QString message = Import(file);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Import Completely!\n\nCatalogues updated: 1\n"))) << message.toStdString();
        // XX-EMPTY keeps 5 and XX-TEXT keeps 6 because their cells give no number. XX-NONAME shows
        // that an empty name cell does not stop the row.
        EXPECT_EQ(Prices(book), QStringList({"154-15-12715=12.5", "A'B-01=3", "1234=0.75", "XX-EMPTY=5", "XX-NONAME=8", "XX-TEXT=6"}));
    }
}

// When no part row got a price, the message says so first, and why, in the interface's language.
TEST_F(ImportPrice, NothingImportedSaysWhy)
{
    // One usable row, for the folders that hold no usable catalogue.
    const QString list = Sheet({{kPart, kPrice}, {"P-1", 2}});
    // Six unknown parts: one more than the five the English message lists before its "...".
    const QStringList many = {"N-1", "N-2", "N-3", "N-4", "N-5", "N-6"};
    QVector<QVector<QVariant>> unknown = {{kPart, kPrice}};
    for (const QString& part : many) unknown.push_back({part, 1});
    const QString unknownList = Sheet(unknown);
    // One row with a non-number price and one with no part number, so no row has both.
    const QString unusable = Sheet({{kPart, kPrice}, {"P-1", QStringLiteral("待定")}, {QVariant(), 3}});
    ScratchDir empty, broken, holding;
    QDir(empty.path()).mkdir(QStringLiteral("no-book"));
    QDir(broken.path()).mkdir(QStringLiteral("x"));
    {
        QFile f(broken.file("x/book.sd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2048 bytes of 'x' do not start with an SQLite header, so opening the file reports "not a
        // database".
        f.write(QByteArray(2048, 'x'));
    }
    AddCatalogue(holding.path(), QStringLiteral("a"), {{"P-1", 1.0}});

    // Each case sets the language and the data folder and checks only the start of the message.
    // The Chinese unknown-part case stops before the list of names, while the English one includes
    // the five names and "...".
    const struct { const char* language; QString folder; QString file; QString says; } cases[] = {
        {"1", empty.path(), list, QStringLiteral("Nothing was imported: the data folder holds no catalogue (%1/).").arg(empty.path())},
        {"0", empty.path(), list, QStringLiteral("没有导入任何价格：数据文件夹中没有目录（%1/）。").arg(empty.path())},
        {"1", holding.path(), unusable, QStringLiteral("Nothing was imported: no row of the price list has both a part number and a price.")},
        {"0", holding.path(), unusable, QStringLiteral("没有导入任何价格：价格文件中没有同时有部件图号和价格的行。")},
        {"1", broken.path(), list, QStringLiteral("Nothing was imported: no catalogue could be updated.\n\nCatalogues updated: 0\n"
                                                  "Part rows given a new price: 0\n"
                                                  "Catalogues that could not be updated (left unchanged): 1\n"
                                                  "    x: not a database")},
        {"0", broken.path(), list, QStringLiteral("没有导入任何价格：没有一个目录可以更新。\n\n已更新的目录：0 个\n得到新价格的零件行：0 行\n"
                                                  "无法更新的目录（未作修改）：1 个\n"
                                                  "    x: 不是数据库文件（not a database）")},
        {"1", holding.path(), unknownList, QStringLiteral("Nothing was imported: no part number of the price list is in any catalogue.\n\n"
                                                          "Catalogues updated: 1\nPart rows given a new price: 0\n"
                                                          "Part numbers found in no catalogue: 6\n"
                                                          "    N-1\n    N-2\n    N-3\n    N-4\n    N-5\n    ...")},
        {"0", holding.path(), unknownList, QStringLiteral("没有导入任何价格：价格文件中的部件图号在所有目录中都找不到。\n\n"
                                                          "已更新的目录：1 个\n得到新价格的零件行：0 行\n"
                                                          "在所有目录中都找不到的部件图号：6 个\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        ModExplor::LanguageFlag = QString::fromLatin1(c.language);
        ModExplor::DataPath = c.folder + QLatin1Char('/');
        // On failure every prompt shown is printed, to show what the import actually said.
        EXPECT_TRUE(Import(c.file).startsWith(c.says)) << Dialogs::Script::Prompts().join(' ').toStdString();
    }
}

// Enter in the file box runs the import; it does not open the file dialog.
TEST_F(ImportPrice, EnterInTheFileBoxRunsTheImport)
{
    const QString book = AddCatalogue(data.path(), QStringLiteral("a"), {{"P-1", 1.0}});
    frmImportPrice* w = Forms::get<frmImportPrice>();
    w->show();
    // Waits for the window to be exposed so the key click goes to a visible, focused line edit.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->txtFile->setText(Sheet({{kPart, kPrice}, {"P-1", 4}}));
    w->txtFile->setFocus();
    Dialogs::Script::Clear();
    // If Return opened the file dialog, an "Open" record would appear ahead of or beside the
    // MsgBox, and the size or kind check would fail.
    QTest::keyClick(w->txtFile, Qt::Key_Return);
    ASSERT_EQ(Dialogs::Script::Record().size(), 1);
    EXPECT_EQ(Dialogs::Script::Record()[0].kind, "MsgBox");
    EXPECT_TRUE(Dialogs::Script::Record()[0].prompt.startsWith(QStringLiteral("Import Completely!")));
    EXPECT_EQ(Prices(book), QStringList({"P-1=4"}));
}

TEST_F(ImportPrice, ProgressBarsRunOverCataloguesAndRows)
{
    QStringList books;
    for (const char* name : {"c1", "c2", "c3"}) books << AddCatalogue(data.path(), QString::fromLatin1(name), {{"P-1", 1.0}});
    const QString sheet = Sheet({{kPart, kPrice}, {"P-1", 2}, {"P-2", 3}});
    frmImportPrice* w = Forms::get<frmImportPrice>();
    // The bars and the state label stay hidden until an import runs.
    EXPECT_TRUE(w->PgBar1->isHidden() && w->PgBar2->isHidden() && w->labState->isHidden());

    // Each bar's values as "value/maximum", from the first value it is set to.
    QStringList bar1, bar2;
    // PgBar1 steps over the catalogues; every recorded value must come while the bar and the label
    // are shown and the minimum is 0.
    QObject::connect(w->PgBar1, &QProgressBar::valueChanged, w, [&](int v) {
        if (v < 0) return;   // a reset by a new range
        bar1 << QStringLiteral("%1/%2").arg(v).arg(w->PgBar1->maximum());
        EXPECT_FALSE(w->PgBar1->isHidden());
        EXPECT_FALSE(w->labState->isHidden());
        EXPECT_EQ(w->PgBar1->minimum(), 0);
    });
    // PgBar2 steps over the sheet rows; only its ends are recorded, because its in-between values
    // are not compared.
    QObject::connect(w->PgBar2, &QProgressBar::valueChanged, w, [&](int v) {
        if (v == 0 || v == w->PgBar2->maximum()) bar2 << QStringLiteral("%1/%2").arg(v).arg(w->PgBar2->maximum());
    });
    EXPECT_TRUE(Import(sheet).startsWith(QStringLiteral("Import Completely!\n\nCatalogues updated: 3")));
    // 0/3 before the first catalogue, then one step per finished catalogue.
    EXPECT_EQ(bar1, QStringList({"0/3", "1/3", "2/3", "3/3"}));
    // PgBar2 restarts at 0 for each catalogue and reaches 2, the sheet's two data rows without the
    // header, once for each of the three catalogues.
    EXPECT_EQ(bar2, QStringList({"0/2", "2/2", "0/2", "2/2", "0/2", "2/2"}));
    // Everything is hidden again once the import is done.
    EXPECT_TRUE(w->PgBar1->isHidden() && w->PgBar2->isHidden() && w->labState->isHidden());
    for (const QString& book : books) EXPECT_EQ(Prices(book), QStringList({"P-1=2"}));

    // An empty data folder still fills the catalogue bar once.
    ScratchDir empty;
    ModExplor::DataPath = empty.path() + QLatin1Char('/');
    bar1.clear();
    Import(sheet);
    // With zero catalogues the bar still gets a range of 1 and goes from 0/1 to 1/1.
    EXPECT_EQ(bar1, QStringList({"0/1", "1/1"}));
}

TEST_F(ImportPrice, OnlyAHeaderRowOpensNoCatalogue)
{
    const QString book = AddCatalogue(data.path(), QStringLiteral("a"), {{"P-1", 1.0}});
    Sql(book, QStringLiteral("drop index tblBook_number"));   // an import would have created it
    frmImportPrice* w = Forms::get<frmImportPrice>();
    bool barShown = false;
    // Any value change counts here, including a reset, so even setting up the bar would show.
    QObject::connect(w->PgBar1, &QProgressBar::valueChanged, w, [&] { barShown = true; });
    EXPECT_EQ(Import(Sheet({{kPart, kPrice}})), QStringLiteral("Nothing was imported: the price list has no rows.\n\n"
                                                              "Catalogues updated: 0\nPart rows given a new price: 0"));
    // A sheet with only a header stops before the catalogue loop, so no bar is touched.
    EXPECT_FALSE(barShown);
    EXPECT_EQ(Prices(book), QStringList({"P-1=1"}));
    // The index is created only when a catalogue is opened for updating, so its absence shows that
    // this catalogue was never opened.
    EXPECT_TRUE(Sql(book, QStringLiteral("select name from sqlite_master where name = 'tblBook_number'")).isEmpty());
}

TEST_F(ImportPrice, UnwritableCataloguesAreLeftWholeAndCounted)
{
    // A short busy timeout makes the locked catalogue fail quickly instead of waiting; 5000 is set
    // back after the import.
    SetBusyTimeout(50);
    const QString good = AddCatalogue(data.path(), QStringLiteral("good"), {{"P-1", 1.0}});
    const QString damaged = data.file("damaged/book.sd");
    QDir().mkpath(data.file("damaged"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' form a file that SQLite cannot open as a database.
        f.write(QByteArray(4096, 'x'));
    }
    // A catalogue that fails half-way: its earlier rows must not stay written.
    const QString halfway = AddCatalogue(data.path(), QStringLiteral("halfway"), {{"P-1", 1.0}, {"BOOM", 1.0}});
    // The trigger aborts the BOOM update after P-1 was already set in the same catalogue. The
    // expected P-1=1 below shows that the catalogue's changes are undone together.
    Sql(halfway, QStringLiteral("create trigger refuse before update on tblBook when new.图号 = 'BOOM' "
                                "begin select raise(abort, 'refused'); end"));
    // A catalogue another program holds locked for the whole import.
    const QString locked = AddCatalogue(data.path(), QStringLiteral("locked"), {{"P-1", 1.0}});
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(locked).constData(), &holder), SQLITE_OK);
    // The exclusive transaction holds the lock for the whole import and is rolled back right after
    // it.
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    // A read-only catalogue; root writes read-only files anyway, so only other users see this one fail.
    const QString readOnly = AddCatalogue(data.path(), QStringLiteral("readonly"), {{"P-1", 1.0}});
    // The expected counts depend on this: root can still write the read-only file.
    const bool root = geteuid() == 0;
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    // For a non-root user only good is updated (1 catalogue, 1 part row), and damaged, halfway,
    // locked and readonly fail (4). As root, readonly also succeeds, giving 2 updated and 3
    // failed. BOOM is listed because halfway, its only catalogue, failed.
    const QString message = Import(Sheet({{kPart, kPrice}, {"P-1", 2}, {"BOOM", 3}}));
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Owner write is given back once the import is over.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
    SetBusyTimeout(5000);

    // BOOM is only in the catalogue that failed half-way.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Import Completely!\n\nCatalogues updated: %1\nPart rows given a new price: %1\n"
                                                  "Part numbers found in no catalogue that could be updated: 1\n    BOOM\n"
                                                  "Catalogues that could not be updated (left unchanged): %2\n")
                                       .arg(root ? 2 : 1)
                                       .arg(root ? 3 : 4)))
        << message.toStdString();
    // Each failed catalogue is listed by its folder name followed by a colon and a reason.
    for (const char* name : {"damaged: ", "halfway: ", "locked: "})
        EXPECT_TRUE(message.contains(QStringLiteral("    ") + QString::fromLatin1(name))) << name;
    EXPECT_EQ(Prices(good), QStringList({"P-1=2"}));
    EXPECT_EQ(Prices(halfway), QStringList({"P-1=1", "BOOM=1"}));
    EXPECT_EQ(Prices(locked), QStringList({"P-1=1"}));
    EXPECT_EQ(Prices(readOnly), QStringList({root ? "P-1=2" : "P-1=1"}));
    // The damaged file keeps its 4096 bytes; the import does not rewrite it.
    EXPECT_EQ(QFile(damaged).size(), 4096);
}

TEST_F(ImportPrice, APriceListThatCannotBeUsedIsRefusedAndNothingChanges)
{
    const QString book = AddCatalogue(data.path(), QStringLiteral("a"), {{"P-1", 1.0}});
    const QString text = files.file("prices.xls");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Comma-separated text in a file named .xls, so the name alone does not make it a
        // workbook.
        f.write("部件图号,价格\nP-1,5\n");
    }
    // Every case is refused with an exclamation box, and the catalogue keeps P-1=1.
    const struct { QString file; QString says; } cases[] = {
        {text, QStringLiteral("The price list cannot be read:\nthe file is not a workbook")},
        {Sheet({{kPart, kPrice}, {"P-1", 5}}, QStringLiteral("Prices")), QStringLiteral("no worksheet named \"sheet1\"")},
        {Sheet({{kPart, QStringLiteral("单价")}, {"P-1", 5}}), QStringLiteral("lacks the column \"价格\".")},
        {Sheet({{QStringLiteral("图号"), QStringLiteral("单价")}, {"P-1", 5}}), QStringLiteral("lacks the columns \"部件图号\", \"价格\".")},
        {files.file("missing.xlsx"), QStringLiteral("The price list cannot be read:")},
        {QString(), QStringLiteral("Please select the price list")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString message = Import(c.file);
        EXPECT_TRUE(message.contains(c.says)) << message.toStdString();
        ASSERT_FALSE(Dialogs::Script::Record().isEmpty());
        EXPECT_TRUE(Dialogs::Script::Record().last().buttons & Dialogs::Exclamation);
        EXPECT_EQ(Prices(book), QStringList({"P-1=1"}));
    }
    ModExplor::LanguageFlag = QStringLiteral("0");
    // A sheet with only the part column, in Chinese: the message starts with the worksheet name
    // and the missing price column.
    EXPECT_TRUE(Import(Sheet({{kPart}, {"P-1"}})).startsWith(QStringLiteral("工作表“sheet1”缺少列 \"价格\"。")));
    EXPECT_TRUE(Import(text).startsWith(QStringLiteral("无法读取价格文件：\n不是电子表格工作簿（.xls 或 .xlsx）（the file is not a workbook")));
    EXPECT_TRUE(Import(Sheet({{kPart, kPrice}, {"P-1", 5}}, QStringLiteral("Prices")))
                    .startsWith(QStringLiteral("无法读取价格文件：\n工作簿中没有这个名称的工作表（the workbook has no worksheet named \"sheet1\"")));
}

TEST_F(ImportPrice, ClosingDuringAnImportStopsAfterTheCurrentCatalogue)
{
    QStringList books;
    for (const char* name : {"c1", "c2", "c3"}) books << AddCatalogue(data.path(), QString::fromLatin1(name), {{"P-1", 1.0}});
    const QString sheet = Sheet({{kPart, kPrice}, {"P-1", 2}});
    frmImportPrice* w = Forms::get<frmImportPrice>();
    w->show();
    // Counts how often PgBar2 is set to 0; the first time marks the start of the first catalogue.
    int started = 0;
    QObject::connect(w->PgBar2, &QProgressBar::valueChanged, w, [&](int v) {
        // Acts only on the first reset, so the later catalogues' resets do nothing here.
        if (v != 0 || started++) return;
        // The user presses Import again and then closes the window while the first catalogue is written.
        EXPECT_FALSE(w->cmdApp->isEnabled());
        QTest::mouseClick(w->cmdApp, Qt::LeftButton);
        // A direct call, as well as the click on the disabled button, must not start a second run;
        // a second run would add a prompt and break the single-prompt check below.
        w->cmdApp_Click();
        // Closing mid-import leaves the window visible; the import ends after the current
        // catalogue and only then is the window unloaded.
        w->close();
        EXPECT_TRUE(w->isVisible());
    });
    w->txtFile->setText(sheet);
    Dialogs::Script::Clear();
    w->cmdApp_Click();

    // Still 1: no later catalogue started after the close.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Dialogs::Script::Prompts(),
              QStringList({QStringLiteral("Import stopped: the window was closed.\n\nCatalogues updated: 1\n"
                                          "Part rows given a new price: 1\nCatalogues not visited: 2")}));
    int updated = 0;
    // Exactly one of the three catalogues is updated; the test does not fix which one is visited
    // first.
    for (const QString& book : books) updated += Prices(book) == QStringList({"P-1=2"});
    EXPECT_EQ(updated, 1);
    Settle();
    // Once the loop ends the close takes effect and the window is unloaded.
    EXPECT_EQ(Forms::loaded<frmImportPrice>(), nullptr);
}

TEST_F(ImportPrice, CaptionsFileDialogAndWindowLifeInBothLanguages)
{
    struct Expected { QString language, window, label1, label2, state, app, exit, title, filter; };
    const Expected cases[] = {
        {"1", "Import Price", "Import Price", "Please Select the Excel File...", "Please Wait ...", "Import", "Quit(&Q)",
         "Please select the excel file:", "Microsoft Excel File(*.xl*);;All Files(*.*)"},
        {"0", "价格导入", "价格导入向导", "请选择导入配置文件：", "正在导入，请稍候...", "应  用(&A)", "退  出(&Q)",
         "请选择导入配置文件：", "Microsoft Excel 文件(*.xl*);;所有文件(*.*)"},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.language.toStdString());
        ModExplor::LanguageFlag = e.language;
        frmImportPrice* w = Forms::get<frmImportPrice>();
        EXPECT_EQ(w->windowTitle(), e.window);
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), e.label1);
        EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), e.label2);
        EXPECT_EQ(w->findChild<QLabel*>("labState")->text(), e.state);
        EXPECT_EQ(w->findChild<QPushButton*>("cmdApp")->text(), e.app);
        EXPECT_EQ(w->findChild<QPushButton*>("cmdExit")->text(), e.exit);
        EXPECT_EQ(w->findChild<QPushButton*>("cmdSelect")->text(), "...");
        for (const char* name : {"txtFile", "PgBar1", "PgBar2", "Picture1", "Frame1"})
            EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;

        Dialogs::Script::Clear();
        // Queues the answer for the next file dialog.
        Dialogs::Script::Push(QStringLiteral("/tmp/价格.xls"));
        QTest::mouseClick(w->cmdSelect, Qt::LeftButton);
        EXPECT_EQ(w->txtFile->text(), "/tmp/价格.xls");
        Dialogs::Script::Push(QVariant());   // cancelled: the text stays
        w->cmdSelect_Click();
        EXPECT_EQ(w->txtFile->text(), "/tmp/价格.xls");
        // Two "Open" records: one from the button click and one from the direct call.
        ASSERT_EQ(Dialogs::Script::Record().size(), 2);
        EXPECT_EQ(Dialogs::Script::Record()[0].title, e.title);
        EXPECT_EQ(Dialogs::Script::Record()[0].kind, "Open");
        EXPECT_EQ(Dialogs::Script::Record()[0].defaultText, e.filter);   // the filter of a file dialog

        // Quit unloads; the next use builds a fresh window.
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
        Settle();
        EXPECT_EQ(Forms::loaded<frmImportPrice>(), nullptr);
    }
}

TEST_F(ImportPrice, OpensModallyFromTheMainWindowAndTheRestartUnloadsIt)
{
    frmExplore* main = Forms::get<frmExplore>();
    bool seen = false;
    // The single shot is queued before trigger opens the window modally, so the lambda runs inside
    // that modal loop; cmdExit_Click ends it.
    QTimer::singleShot(0, main, [&] {
        frmImportPrice* w = Forms::loaded<frmImportPrice>();
        ASSERT_NE(w, nullptr);
        seen = true;
        EXPECT_TRUE(w->isModal());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->parentWidget(), main);
        w->cmdExit_Click();
    });
    main->mnuFile_ImportPrice->trigger();
    EXPECT_TRUE(seen);
    Settle();
    EXPECT_EQ(Forms::loaded<frmImportPrice>(), nullptr);

    // Loads the window without showing it; UnloadMainWindows must unload it along with frmExplore.
    Forms::get<frmImportPrice>();
    Restart::UnloadMainWindows();
    Settle();
    EXPECT_EQ(Forms::loaded<frmImportPrice>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmExplore>(), nullptr);
}

// Catalogues users have from the old program are Jet files: the import upgrades each one it writes to,
// keeps the original beside it and says so; a damaged Jet file is skipped like any unusable catalogue.
TEST_F(ImportPrice, UpgradesJetCataloguesAndSaysWhereTheOriginalsAre)
{
    // P-2 starts with no price, so the import must fill a null in the Jet file as well.
    const QString book = AddCatalogue(data.path(), QStringLiteral("old"), {{"P-1", 1.0}, {"P-2", QVariant()}});
    // The Jet file replaces the SQLite one at the same path; its bytes are saved below to compare
    // with the kept original.
    Fixtures::SaveAsJet(book);
    QFile original(book);
    original.open(QIODevice::ReadOnly);
    const QByteArray jetBytes = original.readAll();
    original.close();
    const QString current = AddCatalogue(data.path(), QStringLiteral("new"), {{"P-1", 8.0}});
    const QString damaged = data.file(QStringLiteral("cut/book.sd"));
    QDir(data.path()).mkdir(QStringLiteral("cut"));
    QFile cut(damaged);
    cut.open(QIODevice::WriteOnly);
    // The last 1000 bytes are cut off, giving a damaged Jet file.
    cut.write(jetBytes.left(jetBytes.size() - 1000));
    cut.close();

    const QString message = Import(Sheet({{kPart, kPrice}, {"P-1", 2.5}, {"P-2", 3}}));
    // 2 catalogues updated are old and new; the 3 rows are P-1 and P-2 in old plus P-1 in new. The
    // cut file is the one left unchanged.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Import Completely!\n\nCatalogues updated: 2\nPart rows given a new price: 3\n"
                                                  "Catalogues upgraded from the old (Jet) format: 1; their originals are kept at:\n"
                                                  "    ") + book + QStringLiteral(".jet\n"
                                                  "Catalogues that could not be updated (left unchanged): 1\n")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("cut"))) << message.toStdString();
    // After the upgrade, the file at the old path opens with SQLite and holds the new prices.
    EXPECT_EQ(Prices(book), QStringList({"P-1=2.5", "P-2=3"}));
    EXPECT_EQ(Prices(current), QStringList({"P-1=2.5"}));
    QFile kept(book + QStringLiteral(".jet"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept .jet file matches the Jet bytes exactly.
    EXPECT_EQ(kept.readAll(), jetBytes);
    EXPECT_EQ(QFileInfo(damaged).size(), jetBytes.size() - 1000);
    // The damaged file keeps its size and gets no .jet copy.
    EXPECT_FALSE(QFileInfo::exists(damaged + QStringLiteral(".jet")));
}
