// Every Jet file the project holds or makes, converted by marlinex-jet and compared value for value with what an
// independent reader, the npm package mdb-reader, reads from the same file (libmdb is both the converter's
// reader and, through mdbtools, the other tests' check on it).
#include "JetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

using namespace jettest;
using jet::ColumnType;
using jet::Null;
using jet::Value;

namespace {

// compare.mjs with mdb-reader installed beside it (npm ci from the pinned package-lock.json).
const fs::path kCheckDir = CROSSCHECK_DIR;

std::string Slurp(const fs::path& path, size_t most = std::string::npos)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::min<size_t>(most, fs::file_size(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

bool IsJetFile(const fs::path& path)
{
    const std::string head = Slurp(path, 19);
    return head.size() == 19 && head.compare(4, 15, "Standard Jet DB") == 0;
}

class JetCrossCheck : public testing::Test {
protected:
    // One install for the whole run, skipped while the installed lock file is the pinned one. npm's cache
    // serves later installs without the registry.
    static void SetUpTestSuite()
    {
        const fs::path stamp = kCheckDir / "node_modules" / ".installed-lock.json";
        if (fs::exists(stamp) && Slurp(stamp) == Slurp(kCheckDir / "package-lock.json")) return;
        Scratch scratch;
        const Outcome npm = Execute("cd " + Shell(kCheckDir.string()) +
                                        " && npm ci --prefer-offline --no-audit --no-fund --loglevel=error",
                                    scratch.path());
        if (npm.status != 0) {
            installError_ = "npm could not install mdb-reader (the first install needs the npm registry):\n" +
                            npm.out + npm.err;
            return;
        }
        fs::copy_file(kCheckDir / "package-lock.json", stamp, fs::copy_options::overwrite_existing);
    }

    void SetUp() override
    {
        if (!installError_.empty()) GTEST_FAIL() << installError_;
    }

    // Converts jetFile and compares the copy with mdb-reader's reading; returns the copy's path.
    fs::path CrossCheck(const fs::path& jetFile)
    {
        const fs::path copy = scratch / (jetFile.filename().string() + "-" + std::to_string(++copies_) + ".sqlite");
        const Outcome convert = Execute(Shell(kConverter) + " " + Shell(jetFile.string()) + " " + Shell(copy.string()),
                                        scratch.path());
        EXPECT_EQ(convert.status, 0) << jetFile << ": " << convert.err;
        Compare(jetFile, copy);
        return copy;
    }

    Outcome Compare(const fs::path& jetFile, const fs::path& copy, bool expectSame = true)
    {
        // mdb-reader follows a long value's page chain without end when it loops; a time limit makes that a failure.
        const Outcome check = Execute("timeout 300 node " + Shell((kCheckDir / "compare.mjs").string()) + " " +
                                          Shell(jetFile.string()) + " " + Shell(copy.string()),
                                      scratch.path());
        if (expectSame) EXPECT_EQ(check.status, 0) << check.out << check.err;
        return check;
    }

    Scratch scratch;

private:
    static inline std::string installError_;
    int copies_ = 0;
};

// A replication ID made from a row number, different in every byte position.
std::string Guid(int i)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", 0x8E39276Au ^ static_cast<unsigned>(i * 2654435761u),
                  (0xBCA8 + i) & 0xffff, (0x4AC4 ^ (i * 31)) & 0xffff, (0x891E + 7 * i) & 0xffff,
                  0x49911D8438DDull ^ (static_cast<unsigned long long>(i) * 0x9E3779B97F4Aull & 0xffffffffffffull));
    return text;
}

// Every column type the writer makes, Nulls in each, text beyond the Basic Multilingual Plane and text with
// Unicode compression, memo texts and OLE objects inline and on long-value pages, rows over many data pages
// and some deleted.
jet::Table EveryType()
{
    jet::Table t{"每种类型",
                 {{"文本", ColumnType::Text, 60},
                  {"压缩文本", ColumnType::Text, 60, true},
                  {"备注", ColumnType::Memo, 0, true},
                  {"字节", ColumnType::Byte},
                  {"整数", ColumnType::Integer},
                  {"长整数", ColumnType::Long},
                  {"单精度", ColumnType::Single},
                  {"双精度", ColumnType::Double},
                  {"货币", ColumnType::Currency},
                  {"日期", ColumnType::DateTime},
                  {"是否", ColumnType::Bool},
                  {"复制ID", ColumnType::Guid},
                  {"二进制", ColumnType::Binary, 40},
                  {"OLE对象", ColumnType::Ole}},
                 {}};
    // The first rows hold the edge values; the rest vary with the row number.
    const std::vector<std::string> currency = {"0.3", "12.3456", "-0.0001", "99999999999.9999", "0", "-1234.5"};
    const std::vector<double> dates = {45000.5, 0, -1.5, -1.9999999, 2.9999999, 36526.75, -693593, 2958465.999988426};
    const std::vector<double> singles = {0.1, 12.5, 3.14159, -1e-5, 16777217, 3.4e38};
    const std::vector<double> doubles = {0.1, -0.25, 1e300, 123456.789, 5e-324, -0.0};
    std::string ole(20000, '\0');
    for (size_t k = 0; k < ole.size(); ++k) ole[k] = static_cast<char>(k * 131 % 256);
    for (int i = 0; i < 1500; ++i) {
        auto pick = [i](auto& list) { return list[static_cast<size_t>(i) % list.size()]; };
        std::vector<Value> row = {
            std::string("推土机 Bulldozer 𠀀 ") + std::to_string(i),
            i % 4 ? std::string("Bulldozer Planierraupe ") + std::to_string(i) : std::string("推土机 D") + std::to_string(i),
            i % 3 == 0   ? Value(Repeat("很长的备注 𠀀 long ", 30 + i % 300))
            : i % 3 == 1 ? Value(std::string("Remark ") + Repeat("é", i % 600))
                         : Value(std::string("备注 ") + std::to_string(i)),
            static_cast<long long>(i % 256),
            static_cast<long long>(i % 2 ? -32768 + i : 32767 - i),
            static_cast<long long>(i % 2 ? INT32_MIN + i : INT32_MAX - i),
            i < 6 ? pick(singles) : i * 0.1,
            i < 6 ? pick(doubles) : i / 3.0,
            i < 6 ? Value(pick(currency)) : Value(i * 0.01),
            i < 8 ? pick(dates) : 40000 + i + (i % 86400) / 86400.0,
            i % 2 == 0,
            i == 0 ? std::string("{8E39276A-BCA8-4AC4-891E-49911D8438DD}") : Guid(i),
            std::string("\x00\xff\x01", 3) + std::to_string(i),
            ole.substr(0, i < 3 ? std::vector<size_t>{50, 3000, 20000}[i] : static_cast<size_t>(i % 40)),
        };
        // Every column Null once, yes/no included (a Null yes/no is No).
        if (i >= 20 && i < 20 + static_cast<int>(row.size())) row[i - 20] = Null;
        if (i == 40) std::fill(row.begin(), row.end(), Null);
        t.rows.push_back(std::move(row));
    }
    t.rows[41][0] = std::string();
    t.rows[41][1] = std::string();
    t.rows[41][12] = std::string();
    t.deletedRows = {9, 700, 1499};
    return t;
}

TEST_F(JetCrossCheck, EveryColumnTypeTheWriterMakes)
{
    const fs::path file = scratch / "types.mdb";
    const jet::Table types = EveryType();
    jet::WriteJet4(file.string(), {types, PartsTable(2500)});
    ASSERT_GT(fs::file_size(file), 100u * 4096) << "the rows must span many data pages";
    const fs::path copy = CrossCheck(file);

    Sqlite db(copy);
    EXPECT_EQ(db.Rows("select count(*) from 每种类型"), std::vector<std::string>{"1497"}) << "deleted rows stay out";
    // Replication IDs as Access shows them (libmdb's own text lacks the fourth hyphen).
    EXPECT_EQ(db.Rows("select 复制ID from 每种类型 where rowid = 1"),
              std::vector<std::string>{"{8E39276A-BCA8-4AC4-891E-49911D8438DD}"});
    // Prices keep their four decimals: a stored 0.3 reads back as 0.3, not 0.30000000000000004.
    EXPECT_EQ(db.Rows("select quote(货币), 货币 = 0.3 from 每种类型 where rowid <= 6 order by rowid"),
              (std::vector<std::string>{"0.3|1", "12.3456|0", "-0.0001|0", "99999999999.9999|0", "0|0", "-1234.5|0"}));
    // Dates before 1899-12-30 keep their time of day positive; a time that rounds up to midnight is the
    // next day.
    EXPECT_EQ(db.Rows("select 日期 from 每种类型 where rowid <= 8 order by rowid"),
              (std::vector<std::string>{"2023-03-15 12:00:00", "1899-12-30 00:00:00", "1899-12-29 12:00:00",
                                        "1899-12-30 00:00:00", "1900-01-02 00:00:00", "2000-01-01 18:00:00",
                                        "0001-01-01 00:00:00", "9999-12-31 23:59:59"}));
}

TEST_F(JetCrossCheck, DifferencesNameTheTableRowColumnAndBothValues)
{
    const fs::path file = scratch / "prices.mdb";
    jet::WriteJet4(file.string(), {{"tblOrder",
                                    {{"图号", ColumnType::Text}, {"价格", ColumnType::Currency}},
                                    {{std::string("175-30-1"), std::string("0.3")},
                                     {std::string("175-30-2"), std::string("12.5")}}}});
    const fs::path copy = CrossCheck(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "update tblOrder set 价格 = 0.1 + 0.2 where rowid = 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const Outcome check = Compare(file, copy, false);
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("table tblOrder, row 1, column 价格: mdb-reader integer/real 0.3 (currency \"0.3000\"), "
                             "marlinex-jet real 0.30000000000000004"),
              std::string::npos)
        << check.out << check.err;
}

TEST_F(JetCrossCheck, EveryJetFileInTheRepository)
{
    int jetFiles = 0;
    const fs::path top = MARLINEX_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // Build folders, and the damaged files the fuzz replay checks are refused.
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name == ".git" || name == "node_modules" ||
                                   name == "regressions")) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsJetFile(it->path())) continue;
        ++jetFiles;
        CrossCheck(it->path());
    }
    EXPECT_GE(jetFiles, 1) << "the fuzz seeds are Jet files";
}

TEST_F(JetCrossCheck, TheDemoCatalogues)
{
    const Outcome demo = Execute(Shell(std::string(MARLINEX_PROGRAM_DIR) + "/marlinex-demo") + " " +
                                     Shell((scratch / "data").string()),
                                 scratch.path());
    ASSERT_EQ(demo.status, 0) << demo.err;
    int jetFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch / "data")) {
        if (!entry.is_regular_file() || !IsJetFile(entry.path())) continue;
        ++jetFiles;
        CrossCheck(entry.path());
    }
    EXPECT_GE(jetFiles, 1) << "the demo has a Jet catalogue";
}

} // namespace
