/*
 * Keeps one SQLite file holding the searched columns of every catalogue's tblBook, so a search
 * reads one file instead of opening each catalogue. The writer (OpenForWriting, then Update or
 * Remove per folder) stores each catalogue's rows as one contiguous rowid range of part, together
 * with the file state that Entries hands back. Update copies a catalogue only when
 * SearchableFromIndex finds that searching the copy answers as searching the file would. Readers
 * open with OpenForReading, take Entries and run a Query, whose Hits narrows each range through
 * two trigram tables before testing the same conditions a file search uses. Trouble with the index
 * file is warned once per kind and path, and the opening functions then return nullptr.
 */
#include "data/SearchIndex.h"

#include "ModExplor.h"
#include "data/DataAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <vector>

namespace SearchIndex {

namespace {

constexpr int kApplicationId = 0x4d6c7849;   // "MlxI"
constexpr int kVersion = 1;
// Beyond this many candidates a term's trigrams narrow down too little: every row of a catalogue's range is
// tested instead, which stops as soon as the list is full.
constexpr size_t kMaxCandidates = 1'000'000;

// How old, in milliseconds, a catalogue's modification time must be when Update starts for the
// file's state to be stored.
std::atomic<int> settleMs{2000};

const char* const kSchema =
    "create table meta (key text primary key, value);"
    // The state of the file an entry was read from; size is Null while the entry must be read again.
    "create table catalogue (folder text primary key, file text, size int, mtime int, ctime int, inode int,"
    " rows int, first int, last int, root int, root_parent, root_key, root_name, type_id, title);"
    // The rows of every catalogue, each catalogue's in one range of rowids, in its stored order. The two
    // searched columns keep the catalogues' own type and collation, so "like" and "=" answer as there.
    "create table part (级, 图号 text collate nocase, 名称 text collate nocase, 归属, 序号);"
    // Trigram tables over the searched columns, holding no text of their own (detail=none, no column sizes):
    // they only narrow down the rows each search then tests.
    "create virtual table part_number using fts5(图号, content='part', content_rowid='rowid', tokenize='trigram',"
    " detail=none, columnsize=0);"
    "create virtual table part_name using fts5(名称, content='part', content_rowid='rowid', tokenize='trigram',"
    " detail=none, columnsize=0);";

// Each kind of trouble with the index file is said once per process.
QMutex warnedLock;
// Keys are the kind and the path joined, so each kind of trouble is said once per index path.
QSet<QString> warned;
QSet<QString> damaged;   // index files a reader found damaged

void Warn(const QString& kind, const QString& path, const QString& text)
{
    {
        QMutexLocker lock(&warnedLock);
        if (warned.contains(kind + path)) return;
        warned.insert(kind + path);
    }
    std::fprintf(stderr, "marlinex: search index %s: %s\n", qPrintable(QDir::toNativeSeparators(path)), qPrintable(text));
}

void WarnUnwritable(const QString& path, const QString& cause)
{
    Warn(QStringLiteral("unwritable"), path, QStringLiteral("cannot be written (%1); searching the catalogue files instead").arg(cause));
}

// Masks an extended result code down to its primary code, so every extended form of corruption or
// not-a-database counts as damage.
bool IsDamage(int rc)
{
    rc &= 0xFF;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Reads the extended code of the handle's last error. When it means damage, the path also goes
// into damaged, which makes OpenForReading refuse the file until OpenForWriting removes and
// rebuilds it.
[[noreturn]] void Fail(sqlite3* db, const QString& path, const QByteArray& what)
{
    const int rc = sqlite3_extended_errcode(db);
    const QString cause = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" (") + QString::fromUtf8(what) + QLatin1Char(')');
    if (IsDamage(rc)) ReportDamage(path, cause);
    throw DataError(path, cause, SqliteFailure(rc));
}

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const QString& path, const QByteArray& sql) : db_(db), path_(path), sql_(sql)
    {
        // A failed prepare throws through Fail, with the SQL text in the cause.
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK) Fail(db, path, sql);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row.
    bool Step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        // Any result other than a row or done throws, so a caller's loop ends normally only on
        // done.
        if (rc != SQLITE_DONE) Fail(db_, path_, sql_);
        return false;
    }
    void Reset()
    {
        sqlite3_reset(stmt_);
        // Bindings are cleared as well, so every run must bind all of its parameters again.
        sqlite3_clear_bindings(stmt_);
    }
    void Bind(const char* name, qint64 value) { sqlite3_bind_int64(stmt_, Index(name), value); }
    void Bind(const char* name, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone when this call
        // returns.
        sqlite3_bind_text(stmt_, Index(name), utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void BindVariant(const char* name, const QVariant& value)
    {
        const int i = Index(name);
        // Only long long, double and byte array keep their own storage class. Every other type,
        // int and bool included, is bound as its text.
        if (!value.isValid() || value.isNull()) sqlite3_bind_null(stmt_, i);
        else if (value.typeId() == QMetaType::LongLong) sqlite3_bind_int64(stmt_, i, value.toLongLong());
        else if (value.typeId() == QMetaType::Double) sqlite3_bind_double(stmt_, i, value.toDouble());
        else if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray b = value.toByteArray();
            sqlite3_bind_blob(stmt_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else Bind(name, value.toString());
    }
    void BindNull(const char* name) { sqlite3_bind_null(stmt_, Index(name)); }
    qint64 Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    QString Text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)), sqlite3_column_bytes(stmt_, column));
    }
    QVariant Value(int column) const { return ColumnValue(stmt_, column); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    int Index(const char* name) const
    {
        // The engine returns 0 for a name the statement lacks; making that an error keeps a
        // misspelt parameter from being silently left unbound.
        const int i = sqlite3_bind_parameter_index(stmt_, name);
        if (i == 0) throw DataError(path_, QStringLiteral("no parameter %1 in: %2").arg(QLatin1String(name), QString::fromUtf8(sql_)));
        return i;
    }
    sqlite3* db_;
    QString path_;
    QByteArray sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const QString& path, const QByteArray& sql)
{
    char* message = nullptr;
    // sqlite3_exec runs every statement of a semicolon-separated text, as kSchema needs. Its
    // message is freed because Fail reads the same error from the handle.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        Fail(db, path, sql);
    }
}

qint64 ScalarInt(sqlite3* db, const QString& path, const char* sql)
{
    Statement s(db, path, sql);
    // A query that returns no row counts as 0.
    return s.Step() ? s.Int(0) : 0;
}

// Whole nanoseconds, so two changes within the same second still give different states.
qint64 Nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

qint64 Now()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return Nanoseconds(t);
}

void RemoveFiles(const QString& path)
{
    // A write-ahead log, its shared-memory file or a rollback journal left beside the database
    // also goes, so a new file at the path does not pick up the old file's log.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

sqlite3* OpenFile(const QString& path, bool create, int& rc)
{
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                         SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
    // On failure rc becomes the extended code when a handle came back, the handle is closed and
    // nullptr is returned.
    if (rc != SQLITE_OK) {
        rc = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool TakeDamage(const QString& path)
{
    QMutexLocker lock(&warnedLock);
    // Clears the mark and says whether it was set, so each damage report leads to a single
    // removal.
    return damaged.remove(path);
}

// SQLite's type affinity of a declared column type is TEXT.
bool TextAffinity(const QString& declared)
{
    // SQLite's rule: a type containing INT takes integer affinity even if it also says CHAR. For
    // example, "VARCHAR(40)" and "TEXT" pass, while "INTEGER" and "CHARINT" do not.
    const QString type = declared.toUpper();
    return !type.contains(QLatin1String("INT"))
           && (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")));
}

// Whether a search of this catalogue file answers exactly as a search of its rows in the index: 图号 and
// 名称 are text compared without regard to case, the rows come in rowid order whatever the plan (a table with
// rowids, and no index that orders equal part numbers or names by another column), no column of its own
// hides the search's CheXingID, and every change is in the file itself (no write-ahead log beside it).
bool SearchableFromIndex(sqlite3* db)
{
    for (const char* column : {"图号", "名称"}) {
        const char* type = nullptr;
        const char* collation = nullptr;
        // The column must exist in main.tblBook; its declared type and collation come back from
        // the schema.
        if (sqlite3_table_column_metadata(db, "main", "tblBook", column, &type, &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        if (!TextAffinity(QString::fromUtf8(type ? type : "")) || qstricmp(collation, "NOCASE") != 0) return false;
    }
    // Runs sql and hands each row to row until row returns false. The result is true only when
    // every row was accepted and the statement ran to done, so a failed prepare or step counts as
    // a refusal.
    auto query = [db](const char* sql, const std::function<bool(sqlite3_stmt*)>& row) {
        sqlite3_stmt* stmt = nullptr;
        bool ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) ok = row(stmt);
        sqlite3_finalize(stmt);
        return ok && rc == SQLITE_DONE;
    };
    static const QRegularExpression withoutRowid(QStringLiteral(R"(\bwithout\s+rowid\b)"), QRegularExpression::CaseInsensitiveOption);
    bool table = false;
    // A tblBook that is missing, is a view or is declared WITHOUT ROWID leaves table false.
    if (!query("select type, sql from sqlite_master where lower(name) = 'tblbook'", [&](sqlite3_stmt* s) {
            const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            table = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "table") == 0 && !withoutRowid.match(sql).hasMatch();
            return table;
        }) || !table)
        return false;
    // Any column of tblBook named CheXingID, in any case, refuses the file.
    if (!query("select name from pragma_table_info('tblBook')", [](sqlite3_stmt* s) {
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            return qstricmp(name, "CheXingID") != 0;
        }))
        return false;
    // One row per index of tblBook: its column count and its first column. An index passes when it
    // has one column or when it does not lead with 图号 or 名称; for example, an index on (图号, 名称)
    // refuses the file.
    if (!query("select count(*), min(case when i.seqno = 0 then i.name end) from pragma_index_list('tblBook') as l,"
               " pragma_index_info(l.name) as i group by l.name",
               [](sqlite3_stmt* s) {
                   const QString lead = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
                   return sqlite3_column_int(s, 0) == 1 || (lead != QStringLiteral("图号") && lead != QStringLiteral("名称"));
               }))
        return false;
    bool rollbackJournal = false;
    query("pragma journal_mode", [&](sqlite3_stmt* s) {
        rollbackJournal = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal") != 0;
        return true;
    });
    return rollbackJournal;
}

// The distinct trigrams of the runs of at least three characters in text; with wildcards, "%" and "_" end a run.
QStringList Trigrams(const QString& text, bool wildcards)
{
    // With wildcards, "AB%CDEF" gives "CDE" and "DEF", since "AB" is too short; without them, it
    // gives "AB%", "B%C", "%CD", "CDE" and "DEF".
    QStringList trigrams;
    const QList<uint> chars = text.toUcs4();
    qsizetype start = 0;
    // i runs one past the end, so that the last run is flushed as well.
    for (qsizetype i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && !(wildcards && (chars[i] == '%' || chars[i] == '_'))) continue;
        for (qsizetype k = start; k + 3 <= i; ++k) {
            const QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + k), 3);
            // contains keeps each trigram once, in the order of its first appearance.
            if (!trigrams.contains(t)) trigrams << t;
        }
        start = i + 1;
    }
    return trigrams;
}

// The full-text query that every row holding all the trigrams answers.
QString MatchText(const QStringList& trigrams)
{
    QStringList quoted;
    // Each trigram becomes a quoted fts5 string with inner quotes doubled: the trigram a"b becomes
    // "a""b".
    for (QString t : trigrams) quoted << QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return quoted.join(QStringLiteral(" AND "));
}

} // namespace

FileState StateOf(const QString& path)
{
    FileState state;
    struct stat st {};
    // Anything that is not a regular file keeps isFile false, and Update never counts that state
    // as settled.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return state;
    state.isFile = true;
    state.size = st.st_size;
    state.mtime = Nanoseconds(st.st_mtim);
    state.ctime = Nanoseconds(st.st_ctim);
    state.inode = qint64(st.st_ino);
    return state;
}

QString DefaultPath() { return ModExplor::UserCacheFolder() + QStringLiteral("/search.sqlite"); }

void SetSettleMilliseconds(int milliseconds) { settleMs = milliseconds; }

// Marks the path for OpenForReading and OpenForWriting, then warns once.
void ReportDamage(const QString& path, const QString& cause)
{
    {
        QMutexLocker lock(&warnedLock);
        damaged.insert(path);
    }
    Warn(QStringLiteral("damaged"), path, QStringLiteral("damaged (%1); searching the catalogue files until it is rebuilt").arg(cause));
}

// ---------------------------------------------------------------------------------------------------------
// Opening

std::unique_ptr<Index> Index::OpenForReading(const QString& path)
{
    // A missing file yields no index and creates none.
    if (!QFileInfo(path).isFile()) return nullptr;
    {
        QMutexLocker lock(&warnedLock);
        if (damaged.contains(path)) return nullptr;
    }
    int rc = SQLITE_OK;
    // Opened read-write but never created, since MarkChanged writes through a reader.
    sqlite3* db = OpenFile(path, false, rc);
    if (!db) {
        if (IsDamage(rc)) ReportDamage(path, QString::fromUtf8(sqlite3_errstr(rc)));
        else Warn(QStringLiteral("unreadable"), path, QStringLiteral("cannot be opened (%1); searching the catalogue files").arg(QString::fromUtf8(sqlite3_errstr(rc))));
        return nullptr;
    }
    // A reader waits at most half a second for a writer's lock.
    sqlite3_busy_timeout(db, 500);
    std::unique_ptr<Index> index(new Index(db, path));
    try {
        // Another version's index is left to the updater, which makes it anew.
        if (ScalarInt(db, path, "pragma application_id") != kApplicationId || ScalarInt(db, path, "pragma user_version") != kVersion)
            return nullptr;
    } catch (const DataError& e) {
        // Damage codes have already been reported by Fail when they came from a statement, so only
        // the other failures are warned about here.
        if (e.Kind() != DataFailure::Damaged && e.Kind() != DataFailure::NotADatabase)
            Warn(QStringLiteral("unreadable"), path, QStringLiteral("cannot be read (%1); searching the catalogue files").arg(e.Cause()));
        return nullptr;
    }
    return index;
}

std::unique_ptr<Index> Index::OpenForWriting(const QString& dataPath, const QString& path)
{
    // Returns nullptr, which converts to the function's empty unique_ptr.
    const auto unwritable = [&](const QString& cause) {
        WarnUnwritable(path, cause);
        return nullptr;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return unwritable(QStringLiteral("no folder"));
    // A file that a reader found damaged is removed before it is opened.
    if (TakeDamage(path)) RemoveFiles(path);
    // The second attempt works on a file that has just been removed, so it either creates a new
    // index or gives up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = SQLITE_OK;
        sqlite3* db = OpenFile(path, true, rc);
        if (!db) {
            if (!IsDamage(rc)) return unwritable(QString::fromUtf8(sqlite3_errstr(rc)));
            Warn(QStringLiteral("rebuilt-damaged"), path, QStringLiteral("damaged; making it anew"));
            RemoveFiles(path);
            continue;
        }
        // A writer waits up to five seconds for another writer's lock.
        sqlite3_busy_timeout(db, 5000);
        std::unique_ptr<Index> index(new Index(db, path));
        try {
            {
                // The write-ahead log lets readers keep reading while Update writes. A file system
                // that refuses the log leaves the index unused.
                Statement wal(db, path, "pragma journal_mode = wal");
                if (!wal.Step() || wal.Text(0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
                    return unwritable(QStringLiteral("no write-ahead log"));
            }
            Exec(db, path, "pragma synchronous = normal");
            const qint64 tables = ScalarInt(db, path, "select count(*) from sqlite_master");
            if (tables == 0) {
                Exec(db, path, "begin immediate");
                Exec(db, path, kSchema);
                Exec(db, path, QStringLiteral("pragma application_id = %1; pragma user_version = %2").arg(kApplicationId).arg(kVersion).toUtf8());
                Statement meta(db, path, "insert into meta values ('data', :data)");
                meta.Bind(":data", dataPath);
                meta.Step();
                Exec(db, path, "commit");
                return index;
            }
            // An index of another kind or version is warned about and removed at the end of this
            // attempt.
            if (ScalarInt(db, path, "pragma application_id") != kApplicationId || ScalarInt(db, path, "pragma user_version") != kVersion) {
                Warn(QStringLiteral("other-version"), path, QStringLiteral("made by another version; making it anew"));
            } else {
                Statement meta(db, path, "select value from meta where key = 'data'");
                // An index made for the same data folder is kept; any other folder falls through
                // to removal.
                if (meta.Step() && meta.Text(0) == dataPath) return index;
                // Made for another data folder: its entries would never be used.
            }
        } catch (const DataError& e) {
            if (e.Kind() != DataFailure::Damaged && e.Kind() != DataFailure::NotADatabase) return unwritable(e.Cause());
            // Fail has marked the path damaged; the mark is cleared here because the file is
            // removed below.
            TakeDamage(path);
            Warn(QStringLiteral("rebuilt-damaged"), path, QStringLiteral("damaged; making it anew"));
        }
        // The handle is closed before its files are removed.
        index.reset();
        RemoveFiles(path);
    }
    return unwritable(QStringLiteral("cannot be made anew"));
}

Index::~Index() { sqlite3_close_v2(db_); }

// ---------------------------------------------------------------------------------------------------------
// Entries

QHash<QString, Entry> Index::Entries()
{
    QHash<QString, Entry> entries;
    Statement s(db_, path_,
                "select folder, file, size, mtime, ctime, inode, rows, first, last, root, root_parent, root_key,"
                " root_name, type_id, title from catalogue");
    while (s.Step()) {
        Entry e;
        e.file = s.Text(1);
        // A Null size leaves the entry without a state, which marks it to be read again.
        if (!s.IsNull(2)) e.state = {true, s.Int(2), s.Int(3), s.Int(4), s.Int(5)};
        e.rows = s.Int(6) != 0;
        e.first = s.Int(7);
        e.last = s.Int(8);
        e.hasRoot = s.Int(9) != 0;
        e.root = {s.Text(10), s.Text(11), s.Text(12)};
        e.typeId = s.Value(13);
        e.title = s.Value(14);
        entries.insert(s.Text(0), e);
    }
    return entries;
}

// A deferred transaction, so every read up to EndRead sees one snapshot of the index while a
// writer commits to the log. EndRead ignores errors.
void Index::BeginRead() { Exec(db_, path_, "begin"); }
void Index::EndRead() { sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr); }

namespace {

// A write that failed (a full disk, a folder made read-only): the catalogues not brought up to date are
// searched in their files.
void WarnWriteFailure(const QString& path, const DataError& error)
{
    if (error.Kind() == DataFailure::Damaged || error.Kind() == DataFailure::NotADatabase) return;   // said already
    WarnUnwritable(path, error.Cause());
}

// Drops the rows of folder's entry, in the open transaction.
void DropRows(sqlite3* db, const QString& path, const QString& folder)
{
    Statement range(db, path, "select first, last from catalogue where folder = :folder and rows");
    range.Bind(":folder", folder);
    // An entry with no rows, or no entry at all, has nothing to drop.
    if (!range.Step()) return;
    const qint64 first = range.Int(0), last = range.Int(1);
    // The fts5 tables take their text from part, so each row's old value is handed to them with
    // the 'delete' command while it is still in part. Deleting from part first would leave stale
    // trigrams behind.
    for (const char* sql : {"insert into part_number (part_number, rowid, 图号) select 'delete', rowid, 图号 from part"
                            " where rowid between :first and :last",
                            "insert into part_name (part_name, rowid, 名称) select 'delete', rowid, 名称 from part"
                            " where rowid between :first and :last",
                            "delete from part where rowid between :first and :last"}) {
        Statement s(db, path, sql);
        s.Bind(":first", first);
        s.Bind(":last", last);
        s.Step();
    }
}

// Copies the catalogue's rows, in rowid order, to the end of the index's rows; false (and nothing copied)
// when they cannot be read.
bool CopyRows(sqlite3* index, const QString& path, sqlite3* catalogue, qint64& first, qint64& last)
{
    sqlite3_stmt* read = nullptr;
    // A tblBook lacking any of the five columns fails here, and nothing is copied.
    if (sqlite3_prepare_v2(catalogue, "select 级, 图号, 名称, 归属, 序号 from tblBook order by rowid", -1, &read, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        return false;
    }
    // A savepoint inside the caller's immediate transaction, so a read error undoes only this copy
    // while DropRows' work still commits.
    Exec(index, path, "savepoint copy");
    Statement insert(index, path, "insert into part values (?1, ?2, ?3, ?4, ?5)");
    first = 0;
    last = -1;
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        sqlite3_reset(insert.get());
        // Each value is bound as the catalogue holds it, keeping its storage class.
        for (int c = 0; c < 5; ++c) sqlite3_bind_value(insert.get(), c + 1, sqlite3_column_value(read, c));
        insert.Step();
        // Rowids are assigned above the largest one present, and the caller holds the write lock,
        // so the copied rows form one contiguous range from first to last.
        last = sqlite3_last_insert_rowid(index);
        // An assigned rowid is never 0 here, so 0 marks that no row has been copied yet.
        if (first == 0) first = last;
    }
    sqlite3_finalize(read);
    if (rc != SQLITE_DONE) {
        Exec(index, path, "rollback to copy; release copy");
        return false;
    }
    // With no rows, last stays -1 and first becomes 0: an empty range that the fts5 inserts below
    // and Hits both skip.
    if (first == 0) first = last + 1;   // no rows: an empty range
    // The trigram tables are filled from part once, after all the rows have been copied.
    for (const char* sql : {"insert into part_number (rowid, 图号) select rowid, 图号 from part where rowid between :first and :last",
                            "insert into part_name (rowid, 名称) select rowid, 名称 from part where rowid between :first and :last"}) {
        Statement s(index, path, sql);
        s.Bind(":first", first);
        s.Bind(":last", last);
        s.Step();
    }
    Exec(index, path, "release copy");
    return true;
}

} // namespace

bool Index::Update(const QString& folder, const QString& file)
{
    // Taken before the file's state, so a change made while reading falls inside the settle
    // window.
    const qint64 started = Now();
    const FileState before = StateOf(file);
    Entry e;
    e.file = file;
    Connection catalogue;
    bool opened = true;
    try {
        catalogue.Open(DatabaseConnectionText(file));
    } catch (const DataError& error) {
        // A locked catalogue leaves its entry untouched, and false reports it as not settled.
        if (error.Kind() == DataFailure::Locked) return false;
        opened = false;   // skipped by searches and discovery as the file itself would be, until it changes
    }
    QVariant typeId, title;
    bool searchable = false;
    if (opened) {
        try {
            // A root that cannot be read is stored as absent, and the rest of the entry is still
            // stored.
            e.hasRoot = ReadCatalogueRoot(catalogue, e.root);
        } catch (const DataError&) {
            e.hasRoot = false;
        }
        try {
            Recordset id;
            // A scalar subquery always gives one row, holding Null when no row is Root.
            id.Open(QStringLiteral("select (select B.图号 from tblBook B where B.级='Root') as CheXingID"), catalogue);
            e.typeId = id.Fields(QStringLiteral("CheXingID"));
            Recordset name;
            name.Open(QStringLiteral("Select 名称 from tblBook where 级 = 'Root'"), catalogue);
            if (!name.Eof()) e.title = name.Fields(QStringLiteral("名称"));
            searchable = SearchableFromIndex(catalogue.Handle());
        } catch (const DataError&) {
            searchable = false;
        }
    }

    // Taking the write lock first makes dropping the old rows, copying the new ones and writing
    // the entry one atomic change.
    Exec(db_, path_, "begin immediate");
    try {
        DropRows(db_, path_, folder);
        // When the file is not searchable, CopyRows is never called, so an unopened connection's
        // handle is never used.
        e.rows = searchable && CopyRows(db_, path_, catalogue.Handle(), e.first, e.last);
        // Closed before the second state is read, once the rows have been copied.
        catalogue.Close();
        // A file changed since it was read, or so recently that a change within the clock's granularity could
        // keep its state, is read again later.
        const FileState after = StateOf(file);
        // With settleMs at 2000 and Update started at 10.0 s, a modification time of 7.9 s
        // settles, while one of 8.5 s stores a Null size.
        const bool settled = before.isFile && after == before && before.mtime < started - qint64(settleMs) * 1000000;
        Statement put(db_, path_,
                      "insert or replace into catalogue values (:folder, :file, :size, :mtime, :ctime, :inode, :rows,"
                      " :first, :last, :root, :parent, :key, :name, :type, :title)");
        put.Bind(":folder", folder);
        put.Bind(":file", file);
        if (settled) {
            put.Bind(":size", before.size);
            put.Bind(":mtime", before.mtime);
            put.Bind(":ctime", before.ctime);
            put.Bind(":inode", before.inode);
        } else {
            // Only size is bound; the other state parameters stay Null, and a Null size makes
            // Entries report no state.
            put.BindNull(":size");
        }
        put.Bind(":rows", e.rows ? 1 : 0);
        // Without rows, the entry stores the empty range 1 to 0.
        put.Bind(":first", e.rows ? e.first : 1);
        put.Bind(":last", e.rows ? e.last : 0);
        put.Bind(":root", e.hasRoot ? 1 : 0);
        put.Bind(":parent", e.root.libraryPath);
        put.Bind(":key", e.root.key);
        put.Bind(":name", e.root.name);
        put.BindVariant(":type", e.typeId);
        put.BindVariant(":title", e.title);
        put.Step();
        Exec(db_, path_, "commit");
        return settled;
    } catch (const DataError& error) {
        // Undoes the savepoint and everything else in the transaction, then the caller gets the
        // same error.
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        WarnWriteFailure(path_, error);
        throw;
    }
}

void Index::Remove(const QString& folder)
{
    // The rows and the entry go in one transaction, so an entry never outlives its rows.
    Exec(db_, path_, "begin immediate");
    try {
        DropRows(db_, path_, folder);
        Statement s(db_, path_, "delete from catalogue where folder = :folder");
        s.Bind(":folder", folder);
        s.Step();
        Exec(db_, path_, "commit");
    } catch (const DataError& error) {
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        WarnWriteFailure(path_, error);
        throw;
    }
}

void MarkChanged(const QString& file, const QString& path)
{
    // Opened as a reader, so an index that is missing, damaged or of another version is left
    // alone.
    std::unique_ptr<Index> index = Index::OpenForReading(path);
    if (!index) return;
    try {
        // Every entry read from this file loses its state, so the next update reads it again
        // whatever its size and times say.
        Statement s(index->Handle(), path, "update catalogue set size = null where file = :file");
        s.Bind(":file", file);
        s.Step();
    } catch (const DataError&) {
        // An index that cannot take the mark is no worse: the file's own new state shows the change.
    }
}

// ---------------------------------------------------------------------------------------------------------
// Query

struct Query::Impl {
    sqlite3* db;
    QString path;
    QString numberPattern, namePattern;
    // Set when a term had trigrams and the candidate list stayed within kMaxCandidates; false
    // means every range is tested in full.
    bool candidatesKnown = false;
    std::vector<qint64> candidates;   // ascending
    std::unique_ptr<Statement> range, point;

    void Bind(Statement& s) const
    {
        // Index throws on a parameter absent from the text, so only the patterns whose conditions
        // were added are bound.
        if (!numberPattern.isNull()) s.Bind(":no", numberPattern);
        if (!namePattern.isNull()) s.Bind(":nm", namePattern);
    }

    // Runs a prepared statement of the catalogue's rows, handing its rows to add; false when add wants no more.
    static bool Emit(Statement& s, const std::function<bool(const Hit&)>& add)
    {
        // add returning false stops the rows at once, and the false is passed on to Hits.
        while (s.Step())
            if (!add({s.Value(0), s.Value(1), s.Value(2), s.Value(3)})) return false;
        return true;
    }
};

Query::Query(Index& index, const Terms& terms) : impl_(std::make_unique<Impl>())
{
    impl_->db = index.Handle();
    impl_->path = index.Path();
    // The conditions of the search of the files, on the same texts.
    QByteArray conditions;
    if (!terms.number.isEmpty()) {
        // A number "AB1" becomes "%AB1%" for like, or stays "AB1" for an exact comparison.
        impl_->numberPattern = terms.exact ? terms.number : QLatin1Char('%') + terms.number + QLatin1Char('%');
        conditions += terms.exact ? " and 图号 = :no" : " and 图号 like :no";
    }
    if (!terms.name.isEmpty()) {
        impl_->namePattern = terms.exact ? terms.name : QLatin1Char('%') + terms.name + QLatin1Char('%');
        conditions += terms.exact ? " and 名称 = :nm" : " and 名称 like :nm";
    }
    static const QByteArray head = "select 图号, 名称, 归属, 序号 from part where ";
    impl_->range = std::make_unique<Statement>(impl_->db, impl_->path, head + "rowid between :lo and :hi" + conditions);
    impl_->point = std::make_unique<Statement>(impl_->db, impl_->path, head + "rowid = :lo" + conditions);

    // The candidates: the rows holding every trigram of one term (the part number's when it has any).
    struct Source {
        const QString& term;
        const char* sql;
    };
    // The part number is tried first; the name gives the candidates only when the number has no
    // trigram.
    for (const Source& source : {Source{terms.number, "select rowid from part_number where part_number match :q order by rowid"},
                                 Source{terms.name, "select rowid from part_name where part_name match :q order by rowid"}}) {
        const QStringList trigrams = Trigrams(source.term, !terms.exact);
        if (trigrams.isEmpty()) continue;
        Statement match(impl_->db, impl_->path, source.sql);
        match.Bind(":q", MatchText(trigrams));
        // Set before the loop, so a match with no rows leaves a known, empty list and Hits skips
        // every entry.
        impl_->candidatesKnown = true;
        while (match.Step()) {
            // Past the limit the list is dropped and the search falls back to testing whole
            // ranges.
            if (impl_->candidates.size() == kMaxCandidates) {
                impl_->candidatesKnown = false;
                impl_->candidates = {};
                break;
            }
            impl_->candidates.push_back(match.Int(0));
        }
        // Only the first term that has trigrams narrows the search; the other term is still tested
        // by the conditions.
        break;
    }
}

Query::~Query() = default;

void Query::Hits(const Entry& entry, const std::function<bool(const Hit&)>& add)
{
    // An entry without rows, or with an empty range such as 1 to 0, gives no hits.
    if (!entry.rows || entry.first > entry.last) return;
    Impl& q = *impl_;
    // The candidates are ascending, so two binary searches find those inside this entry's range.
    const auto lo = std::lower_bound(q.candidates.begin(), q.candidates.end(), entry.first);
    const auto hi = std::upper_bound(lo, q.candidates.end(), entry.last);
    const qint64 count = hi - lo;
    // Testing the whole range costs less than looking many candidates up one by one; a row outside the
    // candidates never passes the conditions, since it lacks one of the trigrams.
    if (!q.candidatesKnown || count * 8 > entry.last - entry.first + 1) {
        if (q.candidatesKnown && count == 0) return;
        Statement& s = *q.range;
        // Reset before binding, because the statement is shared across entries and Reset also
        // clears the previous bindings.
        s.Reset();
        s.Bind(":lo", entry.first);
        s.Bind(":hi", entry.last);
        q.Bind(s);
        Impl::Emit(s, add);
        // Reset again, so the statement is not left part-way through between calls.
        s.Reset();
        return;
    }
    Statement& s = *q.point;
    for (auto it = lo; it != hi; ++it) {
        s.Reset();
        s.Bind(":lo", *it);
        q.Bind(s);
        // Stops at the first candidate for which add wants no more rows.
        const bool more = Impl::Emit(s, add);
        s.Reset();
        if (!more) return;
    }
}

} // namespace SearchIndex
