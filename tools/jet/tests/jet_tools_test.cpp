// The Jet writer and the converter against each other and against mdbtools' own command-line tools.
#include "JetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace jettest;
using jet::ColumnType;
using jet::Null;
using jet::Value;

namespace {

// mdb-export's CSV of PartsTable: text quoted, numbers bare, Null empty.
std::string ExpectedCsv(const jet::Table& t)
{
    // The header is fixed to PartsTable's six column names, so this helper fits only tables built
    // by PartsTable.
    std::string csv = "级,图号,名称,序号,价格,备注\n";
    for (const auto& row : t.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) csv += ",";
            // A Null (monostate) matches no branch and leaves the field empty between its commas.
            if (auto* s = std::get_if<std::string>(&row[i])) csv += "\"" + *s + "\"";
            else if (auto* n = std::get_if<long long>(&row[i])) csv += std::to_string(*n);
            else if (auto* d = std::get_if<double>(&row[i])) {
                char text[32];
                // %.16g prints 0.25 as "0.25" and a whole double such as 2.0 as "2", the bare form
                // the test expects from mdb-export.
                std::snprintf(text, sizeof text, "%.16g", *d);
                csv += text;
            }
        }
        csv += "\n";
    }
    return csv;
}

// The test writes two tables, then checks in turn the table list from mdb-tables, pieces of
// mdb-schema's output and the full CSV from mdb-export.
TEST(JetWriter, FilesReadBackIdenticallyWithMdbtools)
{
    Scratch scratch;
    const fs::path file = scratch / "book.sd";
    const jet::Table parts = PartsTable(2500);
    jet::Table order{"tblOrder", {{"归属", ColumnType::Text}, {"数量", ColumnType::Double}}, {}};
    order.rows.push_back({std::string("D1-01"), 2.0});
    jet::WriteJet4(file.string(), {parts, order});
    // 2500 rows must fill more than 40 pages of 4096 bytes, so the export has to walk many data
    // pages.
    ASSERT_GT(fs::file_size(file), 40u * 4096) << "the parts must span many data pages";

    const Outcome tables = Execute("mdb-tables -1 " + Shell(file.string()), scratch.path());
    EXPECT_EQ(tables.status, 0) << tables.err;
    // With -1, mdb-tables prints one name per line; the expected text has the tables in the order
    // given to WriteJet4 and no system catalogue.
    EXPECT_EQ(tables.out, "tblBook\ntblOrder\n");

    const Outcome schema = Execute("mdb-schema " + Shell(file.string()) + " access", scratch.path());
    EXPECT_EQ(schema.status, 0) << schema.err;
    // Each piece is in mdb-schema's access form, with three tabs between the bracketed name and
    // the type; 名称 and the tblOrder columns are not checked.
    for (const char* piece : {"CREATE TABLE [tblBook]", "[级]\t\t\tText (10)", "[图号]\t\t\tText (50)",
                              "[序号]\t\t\tLong Integer", "[价格]\t\t\tDouble", "[备注]\t\t\tMemo/Hyperlink",
                              "CREATE TABLE [tblOrder]"})
        EXPECT_NE(schema.out.find(piece), std::string::npos) << piece << "\n" << schema.out;

    const Outcome csv = Execute("mdb-export " + Shell(file.string()) + " tblBook", scratch.path());
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, ExpectedCsv(parts));
    // An empty standard error means mdb-export gave no warnings while reading the memo chains.
    EXPECT_EQ(csv.err, "");
}

// Row 1 carries ordinary values, row 2 zeros and empty values, and row 3 Nulls; the expected
// strings pin both the SQLite storage class and the value of each column.
TEST(JetConverter, KeepsEveryTypeNullAndRowOrder)
{
    Scratch scratch;
    const fs::path source = scratch / "types.mdb";
    const fs::path target = scratch / "types.sqlite";
    jet::Table t{"各种",
                 {{"文本", ColumnType::Text},
                  {"备注", ColumnType::Memo},
                  {"字节", ColumnType::Byte},
                  {"整数", ColumnType::Integer},
                  {"长整数", ColumnType::Long},
                  {"单精度", ColumnType::Single},
                  {"双精度", ColumnType::Double},
                  {"货币", ColumnType::Currency},
                  {"日期", ColumnType::DateTime},
                  {"是否", ColumnType::Bool},
                  {"二进制", ColumnType::Binary, 16}},
                 {}};
    // A 3000-character memo is too long to store inline, and the binary bytes 01 02 FF come back
    // as X'0102FF'.
    t.rows.push_back({std::string("推土机 Bulldozer"), Repeat("备", 3000), 200LL, -300LL, -2000000000LL, 0.1, 12.5,
                      12.3456, 45000.5, true, std::string("\x01\x02\xff", 3)});
    t.rows.push_back({std::string(""), std::string("short"), 0LL, 0LL, 0LL, 0.0, -0.25, 0.0, 0.0, false,
                      std::string()});
    // Only the date is set: -1.5 is one day before 1899-12-30 plus a positive half day, which
    // reads back as '1899-12-29 12:00:00'. The Null yes/no reads back as 0.
    t.rows.push_back({Null, Null, Null, Null, Null, Null, Null, Null, -1.5, Null, Null});
    jet::WriteJet4(source.string(), {t, PartsTable(1200)});

    const Outcome run = Execute(Shell(kConverter) + " " + Shell(source.string()) + " " + Shell(target.string()),
                            scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    Sqlite db(target);
    EXPECT_EQ(db.Rows("select group_concat(name, ',') from sqlite_master where type='table'"),
              std::vector<std::string>{"各种,tblBook"});
    const std::string allTypes = "select typeof(文本)||' '||quote(文本), length(备注), typeof(字节)||' '||字节, "
                                 "typeof(整数)||' '||整数, typeof(长整数)||' '||长整数, typeof(单精度)||' '||单精度, "
                                 "typeof(双精度)||' '||双精度, typeof(货币)||' '||货币, quote(日期), quote(是否), "
                                 "quote(二进制) from 各种 order by rowid";
    // Currency 12.3456 comes back as a real, while currency 0.0 comes back as integer 0.
    EXPECT_EQ(db.Rows(allTypes),
              (std::vector<std::string>{
                  "text '推土机 Bulldozer'|3000|integer 200|integer -300|integer -2000000000|real 0.1|real 12.5|"
                  "real 12.3456|'2023-03-15 12:00:00'|1|X'0102FF'",
                  "text ''|5|integer 0|integer 0|integer 0|real 0.0|real -0.25|integer 0|'1899-12-30 00:00:00'|0|X''",
                  "null NULL||||||||'1899-12-29 12:00:00'|0|NULL"}));

    // Text compares without regard to case, as it did in the old engine; rows stay in table order.
    EXPECT_EQ(db.Rows("select count(*) from tblBook where 级 = 'root'"), std::vector<std::string>{"1"});
    // All 1200 rows are present, with rowids 1 to 1200 and no gaps.
    EXPECT_EQ(db.Rows("select count(*), min(rowid), max(rowid) from tblBook"), std::vector<std::string>{"1200|1|1200"});
    // rowid n is PartsTable row n-1. rowid 1 has a Null price (0 % 5 == 0) and an 11-character
    // remark, rowid 11 has 600 characters and rowid 21 has 5 × 700 = 3500.
    EXPECT_EQ(db.Rows("select 图号, 价格, length(备注) from tblBook where rowid in (1, 2, 11, 21) order by rowid"),
              (std::vector<std::string>{"175-1000||11", "175-1001|0.25|", "175-1010||600", "175-1020||3500"}));
}

TEST(JetConverter, FailsCleanlyOnFilesThatAreNotWholeJetDatabases)
{
    Scratch scratch;
    const fs::path good = scratch / "good.mdb";
    jet::WriteJet4(good.string(), {PartsTable(800)});
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        // The good file is read whole so that the damaged variants below can be cut or patched
        // from it.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(scratch / name, std::ios::binary) << content;
        return (scratch / name).string();
    };
    // The memo of row 10 (1200 bytes, one long-value row) with its pointer leading past the end of the file.
    std::string brokenMemo = bytes;
    // find returns the first match, which is taken as the 1200-byte length (little-endian) of row
    // 10's memo; the four bytes after it are overwritten.
    const size_t memo = brokenMemo.find(std::string("\xb0\x04\x00\x00", 4));
    ASSERT_NE(memo, std::string::npos);
    brokenMemo.replace(memo + 4, 4, std::string("\x05\xff\xff\x00", 4));
    std::string noise(20000, '\0');
    // The noise is deterministic and has no Jet header.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    // The cases cover, in order: a missing source, noise, an empty file, a file cut mid-page, a
    // file cut at a page boundary, an unwritable target folder and a broken memo pointer.
    const struct {
        std::string source;
        std::string target;
    } cases[] = {
        {(scratch / "missing.mdb").string(), (scratch / "out.sqlite").string()},
        {write("noise.mdb", noise), (scratch / "out.sqlite").string()},
        {write("empty.mdb", ""), (scratch / "out.sqlite").string()},
        {write("cut.mdb", bytes.substr(0, bytes.size() / 2 + 100)), (scratch / "out.sqlite").string()},
        {write("pages.mdb", bytes.substr(0, bytes.size() / 2 / 4096 * 4096)), (scratch / "out.sqlite").string()},
        {good.string(), (scratch / "no-such-folder" / "out.sqlite").string()},
        {write("memo.mdb", brokenMemo), (scratch / "out.sqlite").string()},
    };
    // Every case must exit non-zero, print a message prefixed "marlinex-jet: " and leave no target
    // file.
    for (const auto& c : cases) {
        const Outcome run = Execute(Shell(kConverter) + " " + Shell(c.source) + " " + Shell(c.target), scratch.path());
        EXPECT_NE(run.status, 0) << c.source;
        EXPECT_NE(run.err.find("marlinex-jet: "), std::string::npos) << c.source << ": " << run.err;
        EXPECT_FALSE(fs::exists(c.target)) << c.source;
    }
    // No file with ".part" in its path may remain in the scratch folder after the failures.
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << "left behind: " << entry.path();
}

TEST(JetWriter, SqliteDatabasesBecomeJetFilesOfTheSameRows)
{
    Scratch scratch;
    const fs::path sqlite = scratch / "book.sqlite";
    const fs::path mdb = scratch / "book.mdb";
    const fs::path back = scratch / "back.sqlite";
    {
        sqlite3* db = nullptr;
        sqlite3_open(sqlite.c_str(), &db);
        // The source covers NOCASE text, a column with no declared type (序号), NUMERIC and integer
        // columns, and a 300-character 备注 that exceeds Text's 255 characters and so needs Memo.
        sqlite3_exec(db,
                     "create table tblBook(级 TEXT COLLATE NOCASE, 图号 text, 名称 text, 序号 COLLATE NOCASE, "
                     "价格 NUMERIC, 备注 text, 数量 NUMERIC, x integer);"
                     "insert into tblBook values('Root','D65','推土机 Bulldozer',0,null,'V1.0',null,null);"
                     "insert into tblBook values('P','175-30-1','螺栓 BOLT',3,12.5,null,2,10);"
                     "insert into tblBook values('P','175-30-2','垫圈 WASHER','4a',7,printf('%.300c','x'),'12.5 kg',20);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The written Jet file is checked by converting it back with marlinex-jet rather than by
    // reading it directly.
    jet::WriteJet4FromSqlite(sqlite.string(), mdb.string());
    const Outcome run = Execute(Shell(kConverter) + " " + Shell(mdb.string()) + " " + Shell(back.string()), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // NUMERIC 7 returns as 7.0 because NUMERIC becomes Double, while integer x keeps 10. 序号 and 数量
    // become text because of '4a' and '12.5 kg', so 3 reads back as '3'.
    Sqlite db(back);
    // Text in a numeric column (数量) or in one without a declared type (序号) makes the column text.
    EXPECT_EQ(db.Rows("select 级, 图号, 名称, quote(序号), quote(价格), length(备注), quote(数量), quote(x) "
                      "from tblBook order by rowid"),
              (std::vector<std::string>{"Root|D65|推土机 Bulldozer|'0'|NULL|4|NULL|NULL",
                                        "P|175-30-1|螺栓 BOLT|'3'|12.5||'2'|10",
                                        "P|175-30-2|垫圈 WASHER|'4a'|7.0|300|'12.5 kg'|20"}));
}

} // namespace
