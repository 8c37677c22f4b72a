/*
 * Decides how a database path is opened. DetectDatabaseFormat classifies the path by whether it
 * exists and by its first 32 bytes; OpenDatabaseFile turns each format into either a DataError or
 * an open SQLite handle. A Jet file is replaced by the path of its converted copy and opened
 * read-only, while a SQLite file opens read-write and is created only on request. The busy timeout
 * is an atomic read at each open, so SetBusyTimeout affects only handles opened after it.
 */
#include "data/DatabaseFile.h"
#include "data/DataAccess.h"
#include "data/JetFiles.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <sqlite3.h>

namespace {

std::atomic<int> busyTimeoutMs{5000};

const QByteArray kSqliteMagic("SQLite format 3\0", 16);

bool IsJetHeader(const QByteArray& head)
{
    // Fewer than 19 bytes cannot hold the four-byte prefix and the fifteen-byte format name read
    // from offsets 4 to 18.
    if (head.size() < 19 || head.left(4) != QByteArray("\0\1\0\0", 4)) return false;
    const QByteArray kind = head.mid(4, 15);
    return kind == "Standard Jet DB" || kind == "Standard ACE DB";
}

} // namespace

void SetBusyTimeout(int milliseconds) { busyTimeoutMs = milliseconds; }
int BusyTimeout() { return busyTimeoutMs; }

DatabaseFormat DetectDatabaseFormat(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return DatabaseFormat::Missing;
    if (info.isDir()) return DatabaseFormat::Folder;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return DatabaseFormat::Unknown;
    // A file shorter than 32 bytes is still judged by the bytes it has.
    const QByteArray head = file.read(32);
    if (head.isEmpty()) return DatabaseFormat::Empty;
    if (head.startsWith(kSqliteMagic)) return DatabaseFormat::SQLite;
    if (IsJetHeader(head)) return DatabaseFormat::Jet;
    return DatabaseFormat::Unknown;
}

sqlite3* OpenDatabaseFile(const QString& path, bool create)
{
    QString file = path;
    bool readOnly = false;
    switch (DetectDatabaseFormat(path)) {
    case DatabaseFormat::Missing:
        if (!create) throw DataError(path, QStringLiteral("file not found"), DataFailure::Missing);
        break;
    case DatabaseFormat::Folder:
        throw DataError(path, QStringLiteral("a folder, not a database file"), DataFailure::NotADatabase);
    case DatabaseFormat::Empty:
        if (!create) throw DataError(path, QStringLiteral("empty file, not a database"), DataFailure::NotADatabase);
        break;
    case DatabaseFormat::Jet:
        // Read through a converted copy, never written: a write upgrades the file first (PrepareToWrite).
        file = JetFiles::ConvertedCopy(path);
        readOnly = true;
        break;
    case DatabaseFormat::Unknown:
        // Unknown also comes back when the file could not be opened for reading, so permission is
        // checked first to give the more precise cause.
        if (!QFileInfo(path).isReadable()) throw DataError(path, QStringLiteral("permission denied"), DataFailure::Unreadable);
        throw DataError(path, QStringLiteral("not a database"), DataFailure::NotADatabase);
    case DatabaseFormat::SQLite:
        break;
    }

    // Without SQLITE_OPEN_CREATE a missing file is an error, never a new empty database.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still return a handle, whose message is more specific than the bare
        // code and which must still be closed.
        const QString cause = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DataError(path, cause, SqliteFailure(rc));
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Reading the schema now makes a damaged file or a lock that outlasts the timeout fail here, at the open,
    // where callers expect it.
    char* message = nullptr;
    if (const int schema = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, &message); schema != SQLITE_OK) {
        const QString cause = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        sqlite3_close(db);
        throw DataError(path, cause, SqliteFailure(schema));
    }
    return db;
}
