// What the Jet tools' tests share: scratch folders, running a command, reading a SQLite file, sample tables.
#pragma once

#include "JetWriter.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace jettest {

namespace fs = std::filesystem;

// The converter, built beside the viewer.
const std::string kConverter = std::string(MARLINEX_PROGRAM_DIR) + "/marlinex-jet";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// s quoted for the shell.
std::string Shell(const std::string& s);

// Runs a shell command; its error output goes through a file in scratch.
Outcome Execute(const std::string& command, const fs::path& scratch);

// A private folder under /tmp, removed with everything in it.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

std::string Repeat(const std::string& s, int n);

// A catalogue-like table big enough for many data pages, with Nulls, Chinese names and values, and memo
// texts short (inline), long (one long-value page) and very long (a chain of them).
jet::Table PartsTable(int rows);

struct Sqlite {
    sqlite3* db = nullptr;
    explicit Sqlite(const fs::path& path);
    ~Sqlite();
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;
    // The rows of a query, the values of each as text joined by "|".
    std::vector<std::string> Rows(const std::string& sql) const;
};

} // namespace jettest
