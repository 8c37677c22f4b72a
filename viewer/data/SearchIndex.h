// The search index: every catalogue's rows in one SQLite file of the user's cache folder, with trigram
// full-text tables (FTS5) over 图号 and 名称, so a search finds its rows without opening every catalogue.
// It is a cache: deleting it loses nothing, and any catalogue it does not know as it is on disk now is
// searched in its own file instead.
//
// Freshness: each catalogue's entry keeps the state of the file it was read from (size, modification and
// change times, inode); an entry is used only while the file still has that state.
//
// Same answers as a search of the files: the trigram tables only narrow down the candidate rows; every
// candidate is then tested with the very conditions of the search ("like" and "=" on the same texts, with
// the same collation), so the hits and their order are exactly those of the files. Terms without three
// characters in a row the trigrams could serve are tested on every row of the catalogue's range.
#pragma once

#include "data/CatalogueRoot.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3;

namespace SearchIndex {

// What stat says of a file. Equal states: the file has not changed in between.
struct FileState {
    bool isFile = false;
    qint64 size = -1, mtime = 0, ctime = 0, inode = 0;   // times in nanoseconds
    bool operator==(const FileState&) const = default;
};
FileState StateOf(const QString& path);

// One catalogue as the index knows it.
struct Entry {
    QString file;           // the database file read (its folder's book.sd, perhaps in other letter case)
    FileState state;        // of that file when it was read; not a file when it must be read again
    bool rows = false;      // its rows are in the index; else searches read the file
    qint64 first = 1, last = 0;   // the range of its rows in the index
    bool hasRoot = false;   // its Root row, for library discovery
    CatalogueRoot root;
    QVariant typeId;        // the search's CheXingID: the 图号 of its Root row
    QVariant title;         // the 名称 of its Root row, for the search's catalogue column

    // The entry stands for file as it is now.
    bool FreshFor(const QString& path, const FileState& now) const { return state.isFile && file == path && state == now; }
};

// The inputs of one search, trimmed.
struct Terms {
    QString number, name;
    bool exact = false;
};

// One hit: the stored values of the columns the search lists.
struct Hit {
    QVariant number, name, parent, serial;
};

// $XDG_CACHE_HOME/marlinex/search.sqlite
QString DefaultPath();

// Tests lower the time a file must be left unchanged before its entry is trusted (default 2 seconds): a
// file changed again within the clock's granularity after it was read could otherwise keep its state.
void SetSettleMilliseconds(int milliseconds);

class Index {
public:
    // The index for searches and discovery; nullptr when there is none, or it cannot be used now (said once
    // on standard error). Never creates the file.
    static std::unique_ptr<Index> OpenForReading(const QString& path = DefaultPath());
    // For the updater: the index of dataPath, created when missing and made anew when it is damaged, from
    // another version or of another data folder. nullptr when the cache folder cannot be written (said once
    // on standard error).
    static std::unique_ptr<Index> OpenForWriting(const QString& dataPath, const QString& path = DefaultPath());
    ~Index();
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    // Every entry, by catalogue folder (ending in "/"). Throws DataError.
    QHash<QString, Entry> Entries();

    // Reads the catalogue file of folder into the index in one transaction, replacing what it had. Returns
    // false when the entry cannot be trusted yet (the file was changed too recently or while it was read, or
    // was locked); it is then left to be read again. Throws DataError when the index cannot be written.
    bool Update(const QString& folder, const QString& file);
    // Forgets the catalogue of folder. Throws DataError.
    void Remove(const QString& folder);

    // A read transaction: what is read in between is one state of the index, even while the updater writes.
    void BeginRead();
    void EndRead();

    sqlite3* Handle() const { return db_; }
    QString Path() const { return path_; }

private:
    Index(sqlite3* db, const QString& path) : db_(db), path_(path) {}
    sqlite3* db_;
    QString path_;
};

// Marks the entry of the catalogue file as changed, so searches read the file until the updater has read it
// again (the price import, which may write within the clock's granularity). Quietly does nothing when there
// is no usable index.
void MarkChanged(const QString& file, const QString& path = DefaultPath());

// The hits of one search, catalogue by catalogue.
class Query {
public:
    // Looks the search's trigrams up once. Throws DataError.
    Query(Index& index, const Terms& terms);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Calls add with each hit among the entry's rows, in the catalogue's stored order, until add returns false.
    // Throws DataError.
    void Hits(const Entry& entry, const std::function<bool(const Hit&)>& add);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A damaged index seen by a reader: the next OpenForWriting makes it anew.
void ReportDamage(const QString& path, const QString& cause);

} // namespace SearchIndex
