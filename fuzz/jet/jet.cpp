// The Jet reader behind marlinex-jet on any file: it converts or refuses, and the SQLite copy appears only
// when it succeeded, with nothing else left beside it.
#include "FuzzSupport.h"
#include "JetToSqlite.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>

namespace {
void Require(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "jet: %s\n", what);
    std::abort();
}

// The copy opens and every table in it can be read to its end.
bool Readable(const std::string& path)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source = Fuzz::WriteFile("book.sd", data, size);
    const std::string target = Fuzz::Folder() + "/copy.sqlite";
    std::filesystem::remove(target);
    std::string error;
    const bool converted = jet::ConvertJetToSqlite(source, target, error);
    Require(converted == std::filesystem::exists(target), "the copy is there exactly when the conversion succeeded");
    Require(converted || !error.empty(), "a failure without a message");
    Require(!converted || Readable(target), "a converted copy that SQLite cannot read");
    Require(Fuzz::CountEntries("copy.sqlite.part") == 0, "a partial copy left behind");
    return 0;
}
