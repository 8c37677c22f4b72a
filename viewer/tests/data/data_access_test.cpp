// The data access layer on real SQLite files: rows, fields, writes, transactions and every kind of failure.
#include "Fixtures.h"
#include "JetWriter.h"
#include "TestSupport.h"
#include "data/DataAccess.h"
#include "data/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

using namespace TestSupport;

namespace {

// A catalogue with a few odd values: a Null price, a text weight, mixed-case numbers, an apostrophe.
Fixtures::Catalogue SmallCatalogue()
{
    // Three parts under drawing E100 carry the odd values. The second part has a Null price and
    // its weight given as the text "1.50", which the tests expect back as the number 1.5. With the
    // root, the chapter and the drawing, the file holds six rows, the count
    // ApostrophesAreQuotedNotPasted checks at its end.
    Fixtures::Catalogue c("D65-1", "推土机 D65 Bulldozer D65", "S1:推土机 Bulldozers", "V2.0");
    c.Chapter("C01", "发动机 Engine")
        .Drawing("E100", "气缸盖 Cylinder Head", "C01", 1)
        .Part("E100", 1, "6D125-11", "螺栓 BOLT", 4, 12.5, 0.1, 120, 80)
        .Part("E100", 2, "o'ring-7", "O形圈 O'RING", 2, QVariant(), QStringLiteral("1.50"), 200, 90)
        .Part("E100", 3, "abc-1", "垫片 GASKET", 1, 3, 0.2, 300, 100);
    return c;
}

QString Text(const QString& path) { return DatabaseConnectionText(path); }

// Runs a statement on a file through a handle of its own, as another program would.
void RawExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Opens a connection of its own through the layer under test, so the value is what the file holds
// on disk rather than what the tested connection sees. Gives the first column of the first row, or
// an invalid QVariant when the query has no rows.
QVariant RawScalar(const QString& path, const QString& sql)
{
    Connection c;
    c.Open(Text(path));
    Recordset rs;
    rs.Open(sql, c);
    return rs.Eof() ? QVariant() : rs.Fields(rs.FieldNames().first());
}

// Write-only mode replaces any existing content, so the file holds exactly these bytes; an empty
// array leaves a zero-byte file.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test starts from a fresh scratch folder whose book.sd is written from SmallCatalogue, so
// writes made by one test never show in another.
class DataAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = dir.file("book.sd");
        SmallCatalogue().WriteDatabase(book);
    }
    ScratchDir dir;
    QString book;
};

} // namespace

TEST_F(DataAccess, ReadsRowsFieldsAndNulls)
{
    Connection c;
    // The cursor location and the extra arguments to Open are accepted as given; what the test
    // checks is that the connection reports open, state 1 and the exact path.
    c.CursorLocation = 3;
    c.Open(Text(book), "", "", -1);
    EXPECT_TRUE(c.IsOpen());
    EXPECT_EQ(c.State(), 1);
    EXPECT_EQ(c.FilePath(), book);

    Recordset rs;
    rs.Open("select * from tblBook where 级 = 'P' order by 序号", c, 1, 3, -1);
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Fields("图号").toString(), "6D125-11");
    // A column name in brackets finds the same field as the bare name.
    EXPECT_EQ(rs.Fields("[图号]").toString(), "6D125-11");
    EXPECT_EQ(rs.Fields("价格").toDouble(), 12.5);
    // The quantity stored as 4 reads back as the text "4" through toString.
    EXPECT_EQ(rs.Fields("数量").toString(), "4");
    rs.MoveNext();
    EXPECT_TRUE(rs.Fields("价格").isNull());
    EXPECT_TRUE(rs.Fields("备注").isNull());
    EXPECT_EQ(rs.Fields("单重").toDouble(), 1.5);   // numeric text is kept as a number
    rs.MoveNext();
    // The set has three rows, so the third move goes past the last one and Eof turns true;
    // MoveFirst then rewinds to the row with serial 1.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("序号").toInt(), 1);

    Recordset named;
    named.Open("select [图号],[名称] from tblBook where [级]='Root'", c);
    // FieldNames drops the brackets and keeps the order the query wrote.
    EXPECT_EQ(named.FieldNames(), QStringList({"图号", "名称"}));
    EXPECT_EQ(named.Fields("名称").toString(), "推土机 D65 Bulldozer D65");

    Recordset empty;
    empty.Open("select * from tblBook where 级 = 'X'", c);
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_TRUE(empty.Eof());
    // The existing comment covers this; MoveFirst on zero rows leaves Eof true and does not throw.
    empty.MoveFirst();   // harmless on an empty set
    EXPECT_TRUE(empty.Eof());
    c.Close();
    EXPECT_FALSE(c.IsOpen());
}

TEST_F(DataAccess, AddNewAndUpdateWriteThrough)
{
    Connection c;
    c.Open(Text(book));
    Recordset rs;
    // Ordering by serial puts o'ring-7 second, so the single MoveNext below lands on it.
    rs.Open("select * from tblBook where 级 = 'P' and 归属='E100' order by 序号, 图号", c);
    ASSERT_TRUE(rs.IsUpdatable());

    // A changed row is written back to its own row only.
    rs.MoveNext();
    rs.SetField("价格", 7.25);
    // The text "3" is stored as the quantity and reads back as the integer 3. The two checks after
    // Update confirm that only this row changed and 6D125-11 kept 12.5.
    rs.SetField("[数量]", "3");
    rs.Update();
    EXPECT_EQ(rs.Fields("数量").toInt(), 3);
    EXPECT_EQ(RawScalar(book, "select 价格 from tblBook where 图号='o''ring-7'").toDouble(), 7.25);
    EXPECT_EQ(RawScalar(book, "select 价格 from tblBook where 图号='6D125-11'").toDouble(), 12.5);

    // A new row is inserted and stays current with its stored values.
    rs.AddNew();
    rs.SetField("级", "P");
    rs.SetField("图号", "new-1");
    rs.SetField("归属", "E100");
    rs.SetField("序号", 9);
    rs.Update();
    // The count goes from three to four. The price, never set, reads Null after Update, so the
    // fields show the row as stored.
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Fields("图号").toString(), "new-1");
    EXPECT_TRUE(rs.Fields("价格").isNull());
    EXPECT_EQ(RawScalar(book, "select count(*) from tblBook where 图号='new-1'").toInt(), 1);

    // The new row can be changed again in place.
    rs.SetField("价格", 1);
    rs.Update();
    EXPECT_EQ(RawScalar(book, "select count(*) from tblBook where 图号='new-1' and 价格=1").toInt(), 1);
}

TEST_F(DataAccess, PendingChangesAreSavedOnMoveAndDroppedOnClose)
{
    Connection c;
    c.Open(Text(book));
    {
        Recordset rs;
        rs.Open("select * from tblBook where 图号='6D125-11'", c);
        rs.SetField("价格", 99);
        // The change is never saved with Update. Moving off the row writes it, which is why the
        // file then holds 99.
        rs.MoveNext();
    }
    EXPECT_EQ(RawScalar(book, "select 价格 from tblBook where 图号='6D125-11'").toInt(), 99);
    {
        Recordset rs;
        rs.Open("select * from tblBook where 图号='6D125-11'", c);
        rs.SetField("价格", 1);
        // AddNew saves the pending price of 1 first. The new row, never updated, is discarded by
        // Close, so no row named dropped reaches the file.
        rs.AddNew();
        rs.SetField("图号", "dropped");
        rs.Close();
    }
    EXPECT_EQ(RawScalar(book, "select 价格 from tblBook where 图号='6D125-11'").toInt(), 1);
    EXPECT_EQ(RawScalar(book, "select count(*) from tblBook where 图号='dropped'").toInt(), 0);
}

TEST_F(DataAccess, ARecordsetWhoseConnectionIsGoneRefusesToWrite)
{
    // The recordset outlives the connection it was opened on. Its rows can still be read, but any
    // write must fail with a DataError.
    Recordset rs;
    {
        Connection c;
        c.Open(Text(book));
        rs.Open("select * from tblBook where 级='P'", c);
    }
    EXPECT_EQ(rs.Fields("图号").toString(), "6D125-11");   // the rows are still there to read
    EXPECT_THROW(rs.SetField("价格", 1), DataError);
    EXPECT_THROW(rs.AddNew(), DataError);
}

TEST_F(DataAccess, ComputedAndJoinedRowsAreReadOnly)
{
    Connection c;
    c.Open(Text(book));
    Recordset search;
    // CheXingID is computed by a subquery, so writing to it throws. The row's own columns come
    // from tblBook A and still save. The root's 图号, which the subquery only reads, stays D65-1.
    search.Open("select A.*,(select B.图号 from tblBook B where B.级='Root') as CheXingID from tblBook A where 1 and 图号='abc-1' ", c);
    EXPECT_THROW(search.SetField("CheXingID", "x"), DataError);
    search.SetField("名称", "垫片 GASKET 2");   // the row's own columns still save
    search.Update();
    EXPECT_EQ(RawScalar(book, "select count(*) from tblBook where 名称='垫片 GASKET 2' and 级='P'").toInt(), 1);
    EXPECT_EQ(RawScalar(book, "select 图号 from tblBook where 级='Root'").toString(), "D65-1");

    // A cross join, a distinct list, a column-number ordering and an aggregate each give rows with
    // no single stored row behind them. Writing their first column must throw.
    for (const char* sql : {"select A.图号, B.图号 from tblBook A, tblBook B where A.级='Root' and B.级='C'",
                            "select distinct 级 from tblBook", "select 级, 图号 from tblBook order by 2",
                            "select count(*) as n from tblBook"}) {
        Recordset rs;
        rs.Open(sql, c);
        EXPECT_GT(rs.RecordCount(), 0) << sql;
        EXPECT_THROW(rs.SetField(rs.FieldNames().first(), "x"), DataError) << sql;
    }
    // The column number still means the column of the query as written.
    Recordset byNumber;
    // "order by 2" sorts on 图号, the second column written. Descending without regard to case,
    // o'ring-7 comes before abc-1 and 6D125-11, so it is the first row. Sorting on 级, which is 'P'
    // for all three, would leave the first row unfixed.
    byNumber.Open("select 级, 图号 from tblBook where 级='P' order by 2 desc", c);
    EXPECT_EQ(byNumber.Fields("图号").toString(), "o'ring-7");
}

TEST_F(DataAccess, ExecuteUpdatesAndDeletes)
{
    Connection c;
    c.Open(Text(book));
    c.Execute("Update tblBook set 价格=12.5 where 图号='abc-1'");
    // SqlText doubles the apostrophe so the whole part number stays one literal.
    c.Execute("delete from tblBook where 图号='" + SqlText("o'ring-7") + "'");
    // The connection is closed before the checks, so both changes must already be in the file;
    // three parts less one deleted leaves two.
    c.Close();
    EXPECT_EQ(RawScalar(book, "select 价格 from tblBook where 图号='abc-1'").toDouble(), 12.5);
    EXPECT_EQ(RawScalar(book, "select count(*) from tblBook where 级='P'").toInt(), 2);
}

TEST_F(DataAccess, TextComparesAndSortsWithoutCase)
{
    Connection c;
    c.Open(Text(book));
    // Two rows that differ from abc-1 only in case, making five parts in all.
    c.Execute("insert into tblBook (级, 图号, 归属, 序号) values ('P', 'ABC-2', 'E100', 4), ('P', 'Abc-0', 'E100', 5)");
    Recordset rs;
    // 'ABC-1' matches the stored abc-1 and nothing else, so exactly one row.
    rs.Open("select * from tblBook where 图号='ABC-1'", c);
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.Open("select * from tblBook where 名称 like '%gasket%'", c);
    EXPECT_EQ(rs.RecordCount(), 1);
    // The lower-case 'p' still matches every 'P' row. The expected order puts 6D125-11 first
    // because digits sort before letters. The three abc variants then follow by their suffix digit
    // whatever their case, and o'ring-7 comes last.
    rs.Open("select * from tblBook where 级 = 'p' order by 图号", c);
    QStringList order;
    for (; !rs.Eof(); rs.MoveNext()) order << rs.Fields("图号").toString();
    EXPECT_EQ(order, QStringList({"6D125-11", "Abc-0", "abc-1", "ABC-2", "o'ring-7"}));
}

TEST_F(DataAccess, SerialNumbersSortByTheirStoredKind)
{
    Fixtures::Catalogue c("T-1");
    c.Chapter("C1", "章 Chapter").Drawing("D", "图 Drawing", "C1", 1);
    for (const char* serial : {"2", "10", "1"}) c.Part("D", QString(serial), QString("text-") + serial, "件 Part");
    for (int serial : {20, 3}) c.Part("D", serial, QString("number-%1").arg(serial), "件 Part");
    // Writes over the book that SetUp made, at the same path, before any connection opens it.
    c.WriteDatabase(book);
    Connection conn;
    conn.Open(Text(book));
    Recordset rs;
    rs.Open("Select * from tblBook where 级 = 'P' and 归属='D' order by 序号, 图号", conn);
    QStringList order;
    for (; !rs.Eof(); rs.MoveNext()) order << rs.Fields("序号").toString();
    // Numbers first in numeric order, then texts in text order ("10" before "2").
    EXPECT_EQ(order, QStringList({"3", "20", "1", "10", "2"}));
}

TEST_F(DataAccess, ApostrophesAreQuotedNotPasted)
{
    // Each apostrophe is doubled. Two apostrophes become four, and text without one comes back
    // unchanged.
    EXPECT_EQ(SqlText("o'ring"), "o''ring");
    EXPECT_EQ(SqlText("''"), "''''");
    EXPECT_EQ(SqlText("abc"), "abc");
    Connection c;
    c.Open(Text(book));
    Recordset rs;
    rs.Open("select * from tblBook where 图号='" + SqlText("o'ring-7") + "'", c);
    EXPECT_EQ(rs.RecordCount(), 1);
    // A value that tries to add a statement of its own is only ever text.
    const QString attack = "x'; delete from tblBook; --";
    rs.Open("select * from tblBook where 图号='" + SqlText(attack) + "'", c);
    EXPECT_EQ(rs.RecordCount(), 0);
    // Execute refuses a text holding two statements. The count of six afterwards shows that no row
    // was lost.
    EXPECT_THROW(c.Execute("select 1; delete from tblBook"), DataError);
    EXPECT_EQ(RawScalar(book, "select count(*) from tblBook").toInt(), 6);
}

TEST_F(DataAccess, TransactionsCommitOrRollBack)
{
    Connection c;
    c.Open(Text(book));
    {
        Transaction t(c);
        // The transaction ends with its scope and no Commit, so the delete is undone and all three
        // parts remain.
        c.Execute("delete from tblBook where 级='P'");
    }
    EXPECT_EQ(RawScalar(book, "select count(*) from tblBook where 级='P'").toInt(), 3);
    {
        Transaction t(c);
        c.Execute("Update tblBook set 价格=2 where 级='P'");
        // After Commit the update outlasts the transaction: all three parts have price 2.
        t.Commit();
    }
    EXPECT_EQ(RawScalar(book, "select count(*) from tblBook where 价格=2").toInt(), 3);
}

TEST_F(DataAccess, ATransactionOnAJetCatalogueWritesItsChanges)
{
    // The Jet copy goes into a subfolder of its own under the same file name as the fixture's
    // book.
    const QString jet = dir.file("jet/book.sd");
    QDir().mkpath(dir.file("jet"));
    // Converts the fixture's book into a Jet 4 file, and the next line confirms the format is
    // detected as Jet before any write.
    jet::WriteJet4FromSqlite(QFile::encodeName(book).toStdString(), QFile::encodeName(jet).toStdString());
    ASSERT_EQ(DetectDatabaseFormat(jet), DatabaseFormat::Jet);
    {
        Connection c;
        c.Open(Text(jet));
        Transaction t(c);
        c.Execute("Update tblBook set 价格=8.5 where 图号='abc-1'");
        c.Execute("Update tblBook set 价格=9.5 where 图号='6D125-11'");
        t.Commit();
    }
    EXPECT_EQ(DetectDatabaseFormat(jet), DatabaseFormat::SQLite);   // upgraded before the first write
    EXPECT_EQ(RawScalar(jet, "select 价格 from tblBook where 图号='abc-1'").toDouble(), 8.5);
    EXPECT_EQ(RawScalar(jet, "select 价格 from tblBook where 图号='6D125-11'").toDouble(), 9.5);
}

TEST_F(DataAccess, PathsWithBlanksSemicolonsAndChineseOpen)
{
    // The folder name holds a blank, a semicolon and Chinese characters. FilePath must give the
    // path back unchanged after it passes through the connection text.
    const QString odd = dir.file("目录 a;b/book.sd");
    // WriteFolder takes the folder, and the catalogue is then opened as book.sd inside it.
    SmallCatalogue().WriteFolder(QFileInfo(odd).path());
    Connection c;
    c.Open(Text(odd));
    EXPECT_EQ(c.FilePath(), odd);
    Recordset rs;
    rs.Open("Select * from tblBook where 级 = 'Root'", c);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(DataAccess, FailuresNameTheFileAndTheCause)
{
    const QString missing = dir.file("missing/book.sd");
    const QString garbage = dir.file("garbage.sd");
    const QString empty = dir.file("empty.sd");
    const QString jet = dir.file("jet.mdb");
    const QString ace = dir.file("ace.accdb");
    // Four crafted files: 2048 bytes of 'x', zero bytes, and two files that hold only a 20-byte
    // header and 2000 zero bytes. The scratch folder itself is used as the folder case.
    WriteBytes(garbage, QByteArray(2048, 'x'));
    WriteBytes(empty, QByteArray());
    WriteBytes(jet, QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(2000, '\0'));
    WriteBytes(ace, QByteArray("\0\1\0\0Standard ACE DB\0", 20) + QByteArray(2000, '\0'));
    struct Case { QString path; QString cause; };
    const Case cases[] = {
        {missing, "file not found"}, {garbage, "not a database"}, {empty, "empty file"},
        {jet, "truncated"},          {ace, "truncated"},          {dir.path(), "folder"},
    };
    // For every case the DataError must name the exact path in File and in what(), and give a
    // cause containing the expected words. The connection must stay closed afterwards.
    for (const Case& k : cases) {
        Connection c;
        try {
            c.Open(Text(k.path));
            ADD_FAILURE() << "opened " << k.path.toStdString();
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), k.path);
            EXPECT_TRUE(e.Cause().contains(k.cause)) << e.Message().toStdString();
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(k.path));
        }
        EXPECT_FALSE(c.IsOpen());
    }
    // The missing file must still be missing after the failed open, and the empty one must still
    // be zero bytes long.
    EXPECT_FALSE(QFileInfo::exists(missing));   // opening never creates
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    // A connection text for an unknown provider is refused.
    EXPECT_THROW(Connection().Open("Provider=Other;File=x"), DataError);

    Connection c;
    c.Open(Text(book));
    Recordset rs;
    // Gives the cause of the DataError the call threw, after checking it names book. Without a
    // failure it gives "no failure", which fails each contains check below.
    const auto cause = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), book);
            return e.Cause();
        }
        return QString("no failure");
    };
    EXPECT_TRUE(cause([&] { rs.Open("Select * form tblBook", c); }).contains("syntax error"));
    EXPECT_TRUE(cause([&] { rs.Open("Select * from tblNone", c); }).contains("no such table"));
    // "1,5" reads as a second assignment with no column name, so it is a syntax error rather than
    // a decimal comma.
    EXPECT_TRUE(cause([&] { c.Execute("Update tblBook set 价格=1,5 where 图号='x'"); }).contains("syntax error"));
    rs.Open("Select * from tblBook where 级 = 'Root'", c);
    EXPECT_TRUE(cause([&] { (void)rs.Fields("无此列"); }).contains("no field"));
    // The set holds only the root, so this move reaches the end. Reading a field, moving on and
    // writing then all fail with "at its end".
    rs.MoveNext();
    EXPECT_TRUE(cause([&] { (void)rs.Fields("图号"); }).contains("at its end"));
    EXPECT_TRUE(cause([&] { rs.MoveNext(); }).contains("at its end"));
    EXPECT_TRUE(cause([&] { rs.SetField("图号", "x"); }).contains("at its end"));
    rs.Close();
    // After Close even Eof throws instead of answering.
    EXPECT_THROW(rs.Eof(), DataError);
    c.Close();
    EXPECT_THROW(c.Execute("delete from tblBook"), DataError);
    EXPECT_THROW(rs.Open("select * from tblBook", c), DataError);
}

TEST_F(DataAccess, ALockedFileFailsAfterTheBusyTimeoutAndALockReleasedInTimeIsWaitedFor)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(book).constData(), &other), SQLITE_OK);
    // A second handle holds an exclusive lock on the book until it commits.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);

    // The busy timeout is a setting shared beyond this connection, so it is saved here and
    // restored at the end for the tests that follow.
    const int saved = BusyTimeout();
    SetBusyTimeout(200);
    QElapsedTimer clock;
    clock.start();
    try {
        Connection c;
        c.Open(Text(book));
        ADD_FAILURE() << "opened a locked file";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.Cause().contains("locked")) << e.Message().toStdString();
    }
    // The open must have waited out most of the 200 ms timeout before failing; 150 leaves room for
    // timer slack.
    EXPECT_GE(clock.elapsed(), 150);

    // The other program finishes well within the timeout: the open waits and succeeds.
    SetBusyTimeout(20000);
    QThread* release = QThread::create([other] {
        QThread::msleep(100);
        sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
    });
    release->start();
    Connection c;
    EXPECT_NO_THROW(c.Open(Text(book)));
    // The thread uses the other handle, so it must finish before that handle is closed.
    release->wait();
    delete release;
    sqlite3_close(other);
    SetBusyTimeout(saved);
}

TEST_F(DataAccess, SpreadsheetConnectionReadsTheSheetOfTheQuery)
{
    const QString missing = dir.file("none.xls");
    Connection none;
    EXPECT_THROW(none.Open(SpreadsheetConnectionText(missing), "", "", -1), DataError);

    const QString path = dir.file("prices.xlsx");
    // The sheet holds a heading row of two names and one data row.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "部件图号", nullptr);
    worksheet_write_string(sheet, 0, 1, "价格", nullptr);
    worksheet_write_string(sheet, 1, 0, "6D125-11", nullptr);
    worksheet_write_number(sheet, 1, 1, 12.5, nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    Connection c;
    c.CursorLocation = 3;
    c.Open(SpreadsheetConnectionText(path), "", "", -1);
    EXPECT_TRUE(c.IsSpreadsheet());
    EXPECT_EQ(c.FilePath(), path);
    // A spreadsheet connection refuses statements that change data.
    EXPECT_THROW(c.Execute("delete from [sheet1$]"), DataError);
    Recordset rs;
    // Selecting a single column throws, while "select *" below is accepted.
    EXPECT_THROW(rs.Open("select 价格 from [sheet1$]", c), DataError);
    try {
        // The sheet is named "Sheet1", and the query's lower-case [sheet1$] is expected to find
        // it.
        rs.Open("select * from [sheet1$]", c, 1, 3, -1);
    } catch (const DataError& e) {
        // Only a missing reader skips the test; any other failure is thrown again and fails it.
        if (e.Cause().contains("not available")) GTEST_SKIP() << "no spreadsheet reader in this build";
        throw;
    }
    // The heading row gives the field names, so one data row remains. The spreadsheet rows cannot
    // be written.
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("部件图号").toString(), "6D125-11");
    EXPECT_EQ(rs.Fields("价格").toDouble(), 12.5);
    EXPECT_FALSE(rs.IsUpdatable());
}
