/*
 * Data layer over SQLite. Connection opens a database file, or a spreadsheet, whose path it parses
 * out of a connection text. Recordset loads a query's whole result into memory and, when the rows
 * come from one table, writes edits back by rowid. Transaction wraps begin immediate, commit and
 * rollback, and Command keeps one prepared, parameterised statement. Engine failures become
 * DataError with a DataFailure kind. A connection flagged jet writes only after PrepareToWrite
 * upgrades the file and reopens the handle, so statements prepared on the old handle must be
 * prepared again.
 */
#include "data/DataAccess.h"
#include "data/DatabaseFile.h"

#include "data/JetFiles.h"
#include "data/spreadsheet/SpreadsheetReader.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

// ---------------------------------------------------------------------------------------------------------
// Errors, quoting, connection texts

namespace {

QString JoinMessage(const QString& file, const QString& cause)
{
    // An empty file name yields the cause alone; otherwise the text is "file: cause".
    return file.isEmpty() ? cause : file + QStringLiteral(": ") + cause;
}

// Connection texts are built from these pieces and parsed back by ConnectionPath, which looks for
// Data Source= and the security suffix, or for dbq= together with the spreadsheet driver name.
const QString kDatabasePrefix = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
const QString kDatabaseSuffix = QStringLiteral(";Persist Security Info=False");
const QString kSpreadsheetPrefix = QStringLiteral("driver={microsoft excel driver (*.xls)};dbq=");

} // namespace

// what() carries the joined text as a std::string, while file, cause and kind stay separate for
// Message and the callers.
DataError::DataError(const QString& file, const QString& cause, DataFailure kind)
    : std::runtime_error(JoinMessage(file, cause).toStdString()), file_(file), cause_(cause), kind_(kind)
{
}

DataFailure SqliteFailure(int resultCode)
{
    // Masking keeps the primary result code, so extended codes map like their base:
    // SQLITE_BUSY_RECOVERY (5 | 1 << 8 = 261) becomes 5 and thus Locked.
    switch (resultCode & 0xFF) {
    case SQLITE_BUSY: case SQLITE_LOCKED: return DataFailure::Locked;
    case SQLITE_READONLY: return DataFailure::ReadOnly;
    case SQLITE_NOTADB: return DataFailure::NotADatabase;
    case SQLITE_CORRUPT: return DataFailure::Damaged;
    case SQLITE_CANTOPEN: case SQLITE_PERM: case SQLITE_AUTH: return DataFailure::Unreadable;
    default: return DataFailure::Other;
    }
}

QString DataError::Message() const { return JoinMessage(file_, cause_); }

QString SqlText(const QString& value)
{
    // Doubles each single quote for use inside '...': it's becomes it''s. The caller adds the
    // surrounding quotes.
    QString quoted = value;
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString DatabaseConnectionText(const QString& path) { return kDatabasePrefix + path + kDatabaseSuffix; }
QString SpreadsheetConnectionText(const QString& path) { return kSpreadsheetPrefix + path; }

// ---------------------------------------------------------------------------------------------------------
// Connection

struct Connection::Impl {
    sqlite3* db = nullptr;
    QString path;
    // A spreadsheet connection has no db handle; its record sets read the file named by path.
    bool spreadsheet = false;
    // Set last in Open, so an Open that throws leaves the connection closed.
    bool open = false;
    bool jet = false;   // db is the read-only converted copy of a Jet file
    // Record sets outlive their connection now and then (a replaced shared connection); they test this
    // before writing instead of touching a connection that is gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

namespace {

// The engine's failure on db while it ran sql.
[[noreturn]] void ThrowSqliteError(sqlite3* db, const QString& file, const QString& sql)
{
    // sqlite3_errcode reports the most recent call on db, so this must run before any other call
    // on that handle.
    throw DataError(file, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" in: ") + sql, SqliteFailure(sqlite3_errcode(db)));
}

// Prepares exactly one statement; a second statement in the text is refused, so a value pasted into a
// query can never append a statement of its own.
sqlite3_stmt* PrepareOne(sqlite3* db, const QString& file, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // On success, tail points to the first byte after the first statement.
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
        ThrowSqliteError(db, file, sql);
    // Text holding only whitespace or comments prepares without error but yields no statement, so
    // it is refused here.
    if (!stmt) throw DataError(file, QStringLiteral("no statement in: ") + sql);
    sqlite3_stmt* extra = nullptr;
    // The rest of the text is prepared as well. A trailing ";" or whitespace yields no extra
    // statement and passes, so "select 1; " is accepted but "select 1; select 2" is not.
    const int rc = tail && *tail ? sqlite3_prepare_v2(db, tail, -1, &extra, nullptr) : SQLITE_OK;
    if (rc != SQLITE_OK || extra) {
        // Both statements are finalised before the throw; finalising null does nothing.
        sqlite3_finalize(extra);
        sqlite3_finalize(stmt);
        throw DataError(file, QStringLiteral("more than one statement in: ") + sql);
    }
    return stmt;
}

// Finalises on scope exit, also when an exception leaves the scope. When stmt is replaced by hand,
// set it to nullptr first so it is not finalised twice.
struct Statement {
    sqlite3_stmt* stmt;
    explicit Statement(sqlite3_stmt* s) : stmt(s) {}
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Steps to the end; rows are thrown away.
void RunToEnd(sqlite3* db, const QString& file, const QString& sql, sqlite3_stmt* stmt)
{
    int rc;
    // Rows returned by each step are ignored; any final result other than SQLITE_DONE throws with
    // the engine's message.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) ThrowSqliteError(db, file, sql);
}

void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    // Null and invalid variants both bind SQL NULL.
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // All integral types, bool included, bind as a 64-bit integer; true binds as 1.
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes, because the local array is gone when
        // the function returns.
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // Every other type, strings and dates included, binds as its toString text in UTF-8.
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QString QuotedName(const QString& name)
{
    QString quoted = name;
    // Embedded double quotes are doubled, so a"b becomes "a""b", a single identifier.
    return QLatin1Char('"') + quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// "[图号]" and "图号" name the same field.
QString BareName(const QString& name)
{
    // Trimming comes first, so " [x] " also gives x; a lone "[" is kept as it is.
    const QString trimmed = name.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

// Parses the path out of a connection text; the spreadsheet flag says which kind it named.
QString ConnectionPath(const QString& text, bool& spreadsheet)
{
    // The spreadsheet form needs both dbq= and the driver name; any other text must hold Data
    // Source= or it throws.
    const int dbq = text.indexOf(QStringLiteral("dbq="), 0, Qt::CaseInsensitive);
    if (dbq >= 0 && text.contains(QStringLiteral("excel driver"), Qt::CaseInsensitive)) {
        spreadsheet = true;
        // Everything after dbq= is the path, semicolons included.
        return text.mid(dbq + 4);
    }
    const QString key = QStringLiteral("Data Source=");
    const int source = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (source < 0) throw DataError(QString(), QStringLiteral("unsupported connection text: ") + text);
    spreadsheet = false;
    const int start = source + int(key.size());
    // The path runs to the known suffix, so a path holding ";" still opens.
    int end = text.indexOf(QStringLiteral(";Persist Security Info"), start, Qt::CaseInsensitive);
    // "Data Source=a;b.db;Persist Security Info=False" gives a;b.db, while "Data
    // Source=a.db;Mode=1" has no suffix and stops at the next ";", giving a.db.
    if (end < 0) end = text.indexOf(QLatin1Char(';'), start);
    if (end < 0) end = int(text.size());
    return text.mid(start, end - start);
}

} // namespace

// Converts column i of the current row by its stored type: integer to qlonglong, float to double,
// text to QString, blob to QByteArray, and NULL to an invalid QVariant. The byte counts are read
// after the text or blob pointer, as the engine requires.
QVariant ColumnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)));
    default: return QVariant();
    }
}

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

// sqlite3_close_v2 defers the real close while a Command still holds an unfinalised statement on
// the handle.
Connection::~Connection() { Close(); }

// Only the connection text is used; the other three parameters are ignored.
void Connection::Open(const QString& connectionText, const QString&, const QString&, int)
{
    // Any earlier file is closed first, so a failing Open leaves the connection closed rather than
    // still on the old file.
    Close();
    bool spreadsheet = false;
    const QString path = ConnectionPath(connectionText, spreadsheet);
    if (path.isEmpty()) throw DataError(QString(), QStringLiteral("no file in connection text: ") + connectionText);
    if (spreadsheet) {
        // The workbook itself is read when a record set is opened on it.
        if (!QFileInfo(path).isFile()) throw DataError(path, QStringLiteral("file not found"), DataFailure::Missing);
    } else {
        // The format is detected before the file opens, so Execute, Command and Recordset::Save
        // know to call PrepareToWrite before writing.
        impl_->jet = DetectDatabaseFormat(path) == DatabaseFormat::Jet;
        impl_->db = OpenDatabaseFile(path, false);
    }
    // These fields are set only after the path checks and the open have succeeded.
    impl_->path = path;
    impl_->spreadsheet = spreadsheet;
    impl_->open = true;
}

void Connection::Execute(const QString& sql)
{
    if (!impl_->open) throw DataError(QString(), QStringLiteral("the connection is not open"));
    // A spreadsheet connection refuses every statement, reads included; its rows come only through
    // Recordset.
    if (impl_->spreadsheet) throw DataError(impl_->path, QStringLiteral("a spreadsheet is read-only"));
    Statement s(PrepareOne(impl_->db, impl_->path, sql));
    // A writing statement on a jet file is dropped, the file is upgraded, and the same text is
    // prepared again on the new handle. Read-only statements run on the converted copy as they
    // are.
    if (impl_->jet && !sqlite3_stmt_readonly(s.stmt)) {
        sqlite3_finalize(s.stmt);
        // Clearing stmt keeps Statement's destructor from finalising it a second time if
        // PrepareToWrite or PrepareOne throws.
        s.stmt = nullptr;
        PrepareToWrite();
        s.stmt = PrepareOne(impl_->db, impl_->path, sql);
    }
    RunToEnd(impl_->db, impl_->path, sql, s.stmt);
}

void Connection::PrepareToWrite()
{
    // Does nothing unless the connection is open and flagged jet, so writers may call it before
    // every write.
    if (!impl_->open || !impl_->jet) return;
    // The handle is closed before UpgradeInPlace works on the path, and a new one is opened
    // afterwards, so Handle() changes.
    sqlite3_close_v2(impl_->db);
    impl_->db = nullptr;
    try {
        JetFiles::UpgradeInPlace(impl_->path);
    } catch (const DataError&) {
        impl_->db = OpenDatabaseFile(impl_->path, false);   // still the Jet file, read-only as before
        throw;
    }
    // The flag clears only after the upgrade has succeeded, so after a failed upgrade the next
    // write tries again.
    impl_->jet = false;
    impl_->db = OpenDatabaseFile(impl_->path, false);
}

void Connection::Close()
{
    // path is kept, so FilePath still names the last file after Close.
    if (impl_->db) sqlite3_close_v2(impl_->db);
    impl_->db = nullptr;
    impl_->open = false;
    impl_->spreadsheet = false;
    impl_->jet = false;
}

bool Connection::IsOpen() const { return impl_->open; }
QString Connection::FilePath() const { return impl_->path; }
sqlite3* Connection::Handle() const { return impl_->db; }
bool Connection::IsSpreadsheet() const { return impl_->open && impl_->spreadsheet; }

// ---------------------------------------------------------------------------------------------------------
// Recordset

namespace {
// Alias of the rowid column that OpenDatabase puts in front. That column is skipped by its
// position, not by this name.
const char RowidAlias[] = "marlinex_rowid";
}

// Holds the whole result in memory. current indexes rows, and current == rows.size() is the end
// position that Eof reports.
struct Recordset::Impl {
    Connection* connection = nullptr;
    // Tested before any write, so a record set never writes through a connection that has been
    // destroyed.
    std::weak_ptr<int> connectionAlive;
    QString file;
    bool open = false;

    QStringList names;                   // result column names
    QVector<QVector<QVariant>> rows;
    int current = 0;

    // Saving: the one table the rows come from, each row's rowid, and per column the table column it
    // shows (empty for a computed column).
    QString table;
    // rowids runs parallel to rows and is filled only when the rowid column was added. origins has
    // one entry per name, empty for a column that cannot be saved.
    QVector<qint64> rowids;
    QStringList origins;

    // Pending change of the current row.
    bool editing = false;
    bool adding = false;
    // One flag per column, set by SetField and sized when an edit starts.
    QVector<bool> changed;

    // An exact match wins over a case-insensitive one: with columns "a" and "A", the name "A"
    // finds the second column.
    int IndexOf(const QString& name) const
    {
        const QString bare = BareName(name);
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == bare) return i;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(bare, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    void RequireOpen() const
    {
        if (!open) throw DataError(file, QStringLiteral("the record set is not open"));
    }

    void RequireRow() const
    {
        RequireOpen();
        // current reaches rows.size() after MoveNext from the last row, or at once when the query
        // returned no rows.
        if (current >= rows.size()) throw DataError(file, QStringLiteral("no current row: the record set is at its end"));
    }

    void RequireUpdatable() const
    {
        RequireOpen();
        // table is set only when OpenDatabase could add the rowid column, so spreadsheets and
        // record sets that fell back are read-only.
        if (table.isEmpty()) throw DataError(file, QStringLiteral("this record set is read-only (not a select from one table)"));
        if (!connection || connectionAlive.expired() || !connection->IsOpen())
            throw DataError(file, QStringLiteral("the connection is closed"));
    }

    void Clear()
    {
        open = false;
        names.clear();
        rows.clear();
        rowids.clear();
        origins.clear();
        table.clear();
        current = 0;
        // Runs after rows were emptied, so here it only resets the edit state.
        DropEdit();
    }

    void DropEdit()
    {
        // An added row that was never saved is removed from rows and rowids, so the set returns to
        // its former row count.
        if (adding && current < rows.size()) {
            rows.removeAt(current);
            rowids.removeAt(current);
        }
        editing = adding = false;
        changed.clear();
    }

    void OpenSpreadsheet(const QString& sql)
    {
        // Accepts only "select * from [Name$]", optionally ending in ";". The captured sheet name
        // cannot hold "]" or "$", so "select * from [Parts$]" reads the sheet Parts.
        static const QRegularExpression select(QStringLiteral(R"(^\s*select\s+\*\s+from\s+\[([^\]$]+)\$\]\s*;?\s*$)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = select.match(sql);
        if (!m.hasMatch()) throw DataError(file, QStringLiteral("a spreadsheet answers only \"select * from [sheet$]\", not: ") + sql);
        const SheetTable sheet = ReadWorksheet(file, m.captured(1));
        names = sheet.columns;
        rows = sheet.rows;
        // Short rows are padded with invalid values and long rows cut, so every row holds one
        // value per column.
        for (auto& row : rows) row.resize(names.size());
    }

    // Runs the query once with the rowid in front of its columns; when the text does not allow that (a join,
    // "distinct", a union...) the query runs as written and the rows are read-only.
    void OpenDatabase(sqlite3* db, const QString& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        int first = 0;
        static const QRegularExpression head(QStringLiteral(R"(^\s*select\b)"), QRegularExpression::CaseInsensitiveOption);
        // A column number in "order by 2" would shift with the extra column in front.
        static const QRegularExpression ordinal(QStringLiteral(R"(\b(order|group)\s+by\b.*[\s,]\d+\s*(asc|desc)?\s*(,|$))"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = head.match(sql);
        // A query numbering a column in order by or group by, such as "... order by 2", skips the
        // rewrite and runs read-only as written.
        if (m.hasMatch() && !ordinal.match(sql).hasMatch()) {
            // The rowid goes right after "select": "select * from t" becomes "select _rowid_ AS
            // marlinex_rowid, * from t".
            const QString withRowid = sql.left(m.capturedEnd()) + QStringLiteral(" _rowid_ AS ") + QLatin1String(RowidAlias)
                                      + QStringLiteral(", ") + sql.mid(m.capturedEnd());
            try {
                stmt = PrepareOne(db, file, withRowid);
            } catch (const DataError&) {
                stmt = nullptr;
            }
            // The rewrite is kept only when the rowid belongs to one table and no other column
            // comes from a different table.
            if (stmt && !RowidComesFromOneTable(stmt)) {
                sqlite3_finalize(stmt);
                stmt = nullptr;
            }
            // first is both the count of leading columns to skip and the sign that the rows can be
            // saved.
            if (stmt) first = 1;
        }
        if (!stmt) stmt = PrepareOne(db, file, sql);
        Statement s(stmt);

        const int count = sqlite3_column_count(stmt);
        for (int i = first; i < count; ++i) {
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
            origins << (first ? WritableOrigin(stmt, i) : QString());
        }
        // The table of column 0 is the table the rowid belongs to, and the one Save writes.
        if (first) table = QString::fromUtf8(sqlite3_column_table_name(stmt, 0));

        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QVector<QVariant> row;
            row.reserve(count - first);
            for (int i = first; i < count; ++i) row << ColumnValue(stmt, i);
            rows << row;
            if (first) rowids << sqlite3_column_int64(stmt, 0);
        }
        // A failure partway through throws after some rows were read; Recordset::Open then never
        // sets open.
        if (rc != SQLITE_DONE) ThrowSqliteError(db, file, sql);
    }

    bool RowidComesFromOneTable(sqlite3_stmt* stmt) const
    {
        const char* t = sqlite3_column_table_name(stmt, 0);
        const char* o = sqlite3_column_origin_name(stmt, 0);
        const char* d = sqlite3_column_database_name(stmt, 0);
        // The table must be in the main database, so a table of an attached database stays
        // read-only.
        if (!t || !o || !d || qstrcmp(d, "main") != 0) return false;
        if (QByteArray(o).compare("rowid", Qt::CaseInsensitive) != 0) return false;
        for (int i = 1; i < sqlite3_column_count(stmt); ++i) {
            const char* ti = sqlite3_column_table_name(stmt, i);
            // Columns without a table, such as expressions, are allowed; they get no origin.
            if (ti && qstrcmp(ti, t) != 0) return false;
        }
        return true;
    }

    // A result column can be saved when it shows a column of the table under that column's own name;
    // an alias (such as a sub-query's "as CheXingID") is computed, not a column of the row.
    static QString WritableOrigin(sqlite3_stmt* stmt, int i)
    {
        const char* origin = sqlite3_column_origin_name(stmt, i);
        if (!origin) return QString();
        const QString o = QString::fromUtf8(origin);
        // The names compare without case, so "select x as X" stays writable, while "select x as y"
        // is treated as computed.
        return o.compare(QString::fromUtf8(sqlite3_column_name(stmt, i)), Qt::CaseInsensitive) == 0 ? o : QString();
    }

    void Save()
    {
        // Without a pending edit there is nothing to write, so moves, AddNew and Update can call
        // this freely.
        if (!editing) return;
        RequireUpdatable();
        // The upgrade may replace the handle, so db is taken only after PrepareToWrite.
        connection->PrepareToWrite();
        sqlite3* db = connection->Handle();
        QVector<int> columns;
        for (int i = 0; i < changed.size(); ++i)
            if (changed[i]) columns << i;
        QVector<QVariant>& row = rows[current];

        if (adding) {
            QString sql;
            if (columns.isEmpty()) {
                // An added row with no field set inserts the table's default values.
                sql = QStringLiteral("insert into %1 default values").arg(QuotedName(table));
            } else {
                QStringList cols, marks;
                for (int i : columns) {
                    cols << QuotedName(origins[i]);
                    marks << QStringLiteral("?");
                }
                sql = QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(QuotedName(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            }
            Statement s(PrepareOne(db, file, sql));
            // Parameters are numbered from 1, in the order of the changed columns.
            for (int k = 0; k < columns.size(); ++k) BindValue(s.stmt, k + 1, row[columns[k]]);
            RunToEnd(db, file, sql, s.stmt);
            // The new row's rowid is recorded so that Reread and later updates address that row.
            rowids[current] = sqlite3_last_insert_rowid(db);
        } else if (!columns.isEmpty()) {
            QStringList sets;
            for (int i : columns) sets << QuotedName(origins[i]) + QStringLiteral("=?");
            const QString sql = QStringLiteral("update %1 set %2 where _rowid_=?").arg(QuotedName(table), sets.join(QLatin1Char(',')));
            Statement s(PrepareOne(db, file, sql));
            for (int k = 0; k < columns.size(); ++k) BindValue(s.stmt, k + 1, row[columns[k]]);
            sqlite3_bind_int64(s.stmt, int(columns.size()) + 1, rowids[current]);
            RunToEnd(db, file, sql, s.stmt);
            // When no row changed, no row with that rowid remains in the table.
            if (sqlite3_changes(db) == 0) throw DataError(file, QStringLiteral("the row was deleted by someone else"));
        }
        // The edit state clears before Reread, so a failing reread does not leave the row pending.
        editing = adding = false;
        changed.clear();
        Reread(db);
    }

    // The row as the table now holds it (column types applied, defaults of an inserted row).
    void Reread(sqlite3* db)
    {
        QStringList cols;
        QVector<int> at;
        for (int i = 0; i < origins.size(); ++i)
            if (!origins[i].isEmpty()) {
                cols << QuotedName(origins[i]);
                at << i;
            }
        // A set with no stored columns has nothing to read back.
        if (cols.isEmpty()) return;
        const QString sql = QStringLiteral("select %1 from %2 where _rowid_=?").arg(cols.join(QLatin1Char(',')), QuotedName(table));
        Statement s(PrepareOne(db, file, sql));
        sqlite3_bind_int64(s.stmt, 1, rowids[current]);
        // If the row is gone, the values in memory stay as they were.
        if (sqlite3_step(s.stmt) == SQLITE_ROW)
            for (int k = 0; k < at.size(); ++k) rows[current][at[k]] = ColumnValue(s.stmt, k);
    }
};

Recordset::Recordset() : impl_(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

// The three integer parameters are ignored. Any earlier result is discarded first, along with a
// pending edit that is never saved, and open is set only after all rows were read.
void Recordset::Open(const QString& sql, Connection& connection, int, int, int)
{
    Close();
    if (!connection.IsOpen()) throw DataError(QString(), QStringLiteral("the connection is not open"));
    impl_->connection = &connection;
    impl_->connectionAlive = connection.impl()->alive;
    impl_->file = connection.FilePath();
    if (connection.IsSpreadsheet())
        impl_->OpenSpreadsheet(sql);
    else
        impl_->OpenDatabase(connection.Handle(), sql);
    impl_->open = true;
}

bool Recordset::IsOpen() const { return impl_->open; }

bool Recordset::Eof() const
{
    impl_->RequireOpen();
    return impl_->current >= impl_->rows.size();
}

void Recordset::MoveFirst()
{
    impl_->RequireOpen();
    // A pending edit is saved before moving; if the save throws, current stays where it was.
    impl_->Save();
    impl_->current = 0;
}

void Recordset::MoveNext()
{
    // Moving from the end position throws, but stepping from the last row onto it is allowed, and
    // Eof then becomes true.
    impl_->RequireRow();
    impl_->Save();
    ++impl_->current;
}

int Recordset::RecordCount() const
{
    impl_->RequireOpen();
    return int(impl_->rows.size());
}

QVariant Recordset::Fields(const QString& name) const
{
    impl_->RequireRow();
    const int i = impl_->IndexOf(name);
    if (i < 0) throw DataError(impl_->file, QStringLiteral("no field named ") + name);
    return impl_->rows[impl_->current][i];
}

QStringList Recordset::FieldNames() const { return impl_->names; }

bool Recordset::IsUpdatable() const { return impl_->open && !impl_->table.isEmpty(); }

// A pending edit of the current row is saved first. The new row goes to the end with invalid
// values and rowid 0 until Save records the inserted rowid.
void Recordset::AddNew()
{
    impl_->RequireUpdatable();
    impl_->Save();
    impl_->rows << QVector<QVariant>(impl_->names.size());
    impl_->rowids << 0;
    impl_->current = int(impl_->rows.size()) - 1;
    impl_->editing = impl_->adding = true;
    impl_->changed = QVector<bool>(impl_->names.size(), false);
}

void Recordset::SetField(const QString& name, const QVariant& value)
{
    // Only a stored column of an updatable set can be set. The first SetField on a row starts the
    // edit, so no separate edit call is needed.
    impl_->RequireUpdatable();
    impl_->RequireRow();
    const int i = impl_->IndexOf(name);
    if (i < 0) throw DataError(impl_->file, QStringLiteral("no field named ") + name);
    if (impl_->origins[i].isEmpty()) throw DataError(impl_->file, QStringLiteral("the field is computed, not stored: ") + name);
    if (!impl_->editing) {
        impl_->editing = true;
        impl_->changed = QVector<bool>(impl_->names.size(), false);
    }
    impl_->rows[impl_->current][i] = value;
    impl_->changed[i] = true;
}

void Recordset::Update()
{
    impl_->RequireUpdatable();
    impl_->RequireRow();
    // Writes the pending change of the current row; without one it does nothing.
    impl_->Save();
}

void Recordset::Close()
{
    impl_->Clear();
    impl_->connection = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    // begin immediate takes the write lock at once, so a busy database fails here, mapped to
    // DataFailure::Locked, rather than at the first write.
    connection_.Execute(QStringLiteral("begin immediate"));
    open_ = true;
}

Transaction::~Transaction()
{
    try {
        // Rolls back whatever was not committed; after Commit, Rollback does nothing.
        Rollback();
    } catch (const DataError&) {
        // The connection may be gone already; the engine rolls back an unfinished transaction on close.
    }
}

void Transaction::Commit()
{
    if (!open_) return;
    connection_.Execute(QStringLiteral("commit"));
    // open_ clears only after a successful commit, so a commit that fails is still rolled back by
    // the destructor.
    open_ = false;
}

void Transaction::Rollback()
{
    if (!open_) return;
    // open_ clears before the statement runs, so a rollback that throws is not tried again, and a
    // closed connection is skipped.
    open_ = false;
    if (connection_.IsOpen()) connection_.Execute(QStringLiteral("rollback"));
}

// ---------------------------------------------------------------------------------------------------------
// Command

Command::Command(Connection& connection, const QString& sql) : connection_(connection), sql_(sql) { Prepare(); }

Command::~Command() { sqlite3_finalize(stmt_); }

// Refuses closed and spreadsheet connections. A writing statement on a jet file triggers
// PrepareToWrite and is prepared again on the reopened handle.
void Command::Prepare()
{
    Connection::Impl* c = connection_.impl();
    if (!c->open) throw DataError(QString(), QStringLiteral("the connection is not open"));
    if (c->spreadsheet) throw DataError(c->path, QStringLiteral("a spreadsheet is read-only"));
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    stmt_ = PrepareOne(c->db, c->path, sql_);
    if (c->jet && !sqlite3_stmt_readonly(stmt_)) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        connection_.PrepareToWrite();
        stmt_ = PrepareOne(c->db, c->path, sql_);
    }
}

int Command::Execute(const QVariantList& parameters)
{
    // A Jet file's first write reopens the connection; a statement of the old handle is prepared again.
    if (!connection_.IsOpen() || sqlite3_db_handle(stmt_) != connection_.Handle()) Prepare();
    sqlite3_reset(stmt_);
    // Reset and cleared first, so state left by an earlier run that threw does not carry over.
    sqlite3_clear_bindings(stmt_);
    // The number of values must equal the number of parameters exactly: two values for "insert
    // into t values (?,?,?)" throws.
    if (parameters.size() != sqlite3_bind_parameter_count(stmt_))
        throw DataError(connection_.FilePath(), QStringLiteral("%1 values for the parameters of: %2").arg(parameters.size()).arg(sql_));
    for (int i = 0; i < parameters.size(); ++i) BindValue(stmt_, i + 1, parameters[i]);
    RunToEnd(connection_.Handle(), connection_.FilePath(), sql_, stmt_);
    // Resetting after the run finishes the statement before returning, rather than leaving it
    // running until the next Execute.
    sqlite3_reset(stmt_);
    // The count covers the most recent insert, update or delete on the handle.
    return sqlite3_changes(connection_.Handle());
}
