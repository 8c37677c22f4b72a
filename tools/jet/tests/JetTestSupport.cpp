/*
 * Helpers shared by the Jet tools' tests. Shell quotes a word for a POSIX shell, and Execute runs
 * a command through popen: it collects standard output from the pipe, and sends standard error to
 * a file in the scratch folder that is read back after the command ends. Scratch owns a fresh
 * folder under /tmp for the life of the object. PartsTable builds a deterministic sample table.
 * Sqlite wraps a read-only connection whose Rows call turns query results into comparable strings.
 */
#include "JetTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace jettest {

std::string Shell(const std::string& s)
{
    std::string quoted = "'";
    // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Outcome Execute(const std::string& command, const fs::path& scratch)
{
    const fs::path errFile = scratch / "stderr.txt";
    Outcome run;
    // The redirection is appended after the whole command, so in a compound command such as "a &&
    // b" it binds only to the last part.
    FILE* pipe = ::popen((command + " 2>" + Shell(errFile.string())).c_str(), "r");
    // When popen fails, the Outcome keeps status -1 and empty output.
    if (!pipe) return run;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // A command ended by a signal also gives -1, the same as a failed popen.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The error file is read only after pclose, once the command has finished writing it.
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    run.err = ss.str();
    return run;
}

Scratch::Scratch()
{
    char pattern[] = "/tmp/jet-test-XXXXXX";
    dir_ = ::mkdtemp(pattern);
}

Scratch::~Scratch() { fs::remove_all(dir_); }

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

jet::Table PartsTable(int rows)
{
    using jet::ColumnType;
    jet::Table t{"tblBook",
                 {{"级", ColumnType::Text, 10},
                  {"图号", ColumnType::Text, 50},
                  {"名称", ColumnType::Text},
                  {"序号", ColumnType::Long},
                  {"价格", ColumnType::Double},
                  {"备注", ColumnType::Memo}},
                 {}};
    for (int i = 0; i < rows; ++i) {
        jet::Value remark = jet::Null;
        // Rows 0, 7, 14 and so on get a short inline remark, and every other row stays Null unless
        // the two lines below replace it.
        if (i % 7 == 0) remark = std::string("备注 remark ") + std::to_string(i);
        if (i == 10) remark = Repeat("长", 600);                  // 1200 bytes: one long-value row
        if (i == 20) remark = Repeat("很长的备注", 700);         // 7000 bytes: two long-value rows
        // Row 0 is "Root" and all others are "P". 序号 cycles through 0 to 49, and the price is Null
        // on every fifth row; for example, row 1 gets 0.25 and row 5 gets Null.
        t.rows.push_back({std::string(i == 0 ? "Root" : "P"), std::string("175-") + std::to_string(1000 + i),
                          std::string("螺栓 BOLT ") + std::to_string(i), static_cast<long long>(i % 50),
                          i % 5 == 0 ? jet::Null : jet::Value(i * 0.25), remark});
    }
    return t;
}

Sqlite::Sqlite(const fs::path& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }

Sqlite::~Sqlite() { sqlite3_close(db); }

std::vector<std::string> Sqlite::Rows(const std::string& sql) const
{
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare returns one row starting "error: ", so a test's comparison prints the
    // message instead of throwing.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
        return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const auto* text = sqlite3_column_text(stmt, c);
            // A Null column renders as empty text, so Null and '' look alike; tests use quote()
            // where the difference matters.
            row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

} // namespace jettest
