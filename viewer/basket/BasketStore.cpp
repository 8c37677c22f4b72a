/*
 * Finds, makes and opens the user's order basket, and runs the lookup of one basket line. Open()
 * first makes a missing basket, either by copying the shipped empty one or by creating a fresh
 * table, and then opens the connection. The three flags below keep each kind of trouble (cannot
 * open, read-only, cannot write) to one message. HasLine goes through Open on every call, so the
 * flags also govern its failures.
 */
#include "basket/BasketStore.h"

#include "ModExplor.h"
#include "common/Dialogs.h"
#include "data/DataAccess.h"
#include "data/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace BasketStore {

namespace {

// Told once, not at every one of the many basket look-ups of a page load.
bool failureShown = false;
// Set once the read-only notice has been shown, and cleared when an open finds the basket
// writable. While it is set, WriteFailed also stays silent.
bool readOnlyShown = false;
// Set by the first WriteFailed message. Nothing in this file clears it, so later write failures
// stay silent.
bool writeFailureShown = false;

// With readOnly set, the text names only the file and cause is ignored. Otherwise the text names
// both the file and the cause.
void Tell(const QString& path, const QString& cause, bool readOnly)
{
    const bool en = ModExplor::IsEnglish();
    QString text;
    if (readOnly)
        text = en ? QStringLiteral("The order basket is read-only:\n%1\n\nParts cannot be added to it or changed until the "
                                   "file and its folder can be written.").arg(path)
                  : QStringLiteral("购物箱只能读取，不能修改：\n%1\n\n此文件及其文件夹可写之前，无法向购物箱添加或修改部件。").arg(path);
    else
        text = en ? QStringLiteral("The order basket cannot be opened:\n%1\n%2\n\nThe basket cannot be used until the file "
                                   "can be opened.").arg(path, cause)
                  : QStringLiteral("无法打开购物箱：\n%1\n%2\n\n在此文件可以打开之前，无法使用购物箱。").arg(path, cause);
    Dialogs::MsgBox(text, Dialogs::OkOnly | Dialogs::Exclamation);
}

bool Writable(const QString& path)
{
    const QFileInfo file(path);
    // The file and its folder must both be writable. A writable file in a read-only folder counts
    // as read-only.
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

// The user's basket is made on first use from the empty basket shipped in the program folder (made afresh
// when that is missing). A basket already there, the old program's Jet file included, is used as it is.
void MakeIfMissing(const QString& path)
{
    // Any existing file is kept, whatever its format; only a missing one is made.
    if (QFileInfo::exists(path)) return;
    const bool en = ModExplor::IsEnglish();
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // throws.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw DataError(path, en ? QStringLiteral("its folder cannot be created") : QStringLiteral("无法创建其所在的文件夹"));
    const QString shipped = ModExplor::ProgramFolder() + QStringLiteral("/order.mdb");
    // When there is no shipped file or the copy fails, CreateIfMissing builds a fresh table
    // instead.
    if (QFileInfo(shipped).isFile() && QFile::copy(shipped, path)) {
        // The shipped file is read-only in an installation; the user's copy is the user's to change.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner);
        return;
    }
    CreateIfMissing(path);
}

} // namespace

QString BasketPath() { return ModExplor::UserDataFolder() + QStringLiteral("/order.mdb"); }

QString ConnectionText() { return DatabaseConnectionText(BasketPath()); }

void CreateIfMissing(const QString& path)
{
    const DatabaseFormat format = DetectDatabaseFormat(path);
    // Only a missing or empty file is built; any other format returns untouched.
    if (format != DatabaseFormat::Missing && format != DatabaseFormat::Empty) return;
    sqlite3* db = OpenDatabaseFile(path, true);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, CreateTable, nullptr, nullptr, &message);
    // The cause is read before closing, because sqlite3_errmsg reads it from db. The message from
    // sqlite3_exec is preferred and is released with sqlite3_free.
    const QString cause = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    // The handle is closed on both paths before the throw.
    if (rc != SQLITE_OK) throw DataError(path, cause);
}

void Open(Connection& connection)
{
    const QString path = BasketPath();
    try {
        MakeIfMissing(path);
        connection.Open(ConnectionText(), QString(), QString(), -1);
    } catch (const DataError& e) {
        // The first failure in a row is reported and every failure is rethrown, so callers always
        // see the DataError.
        if (!failureShown) Tell(path, e.Cause(), false);
        failureShown = true;
        throw;
    }
    // A successful open re-arms the message for the next failure.
    failureShown = false;
    // The read-only notice comes once per stretch of read-only opens; an open that finds the
    // basket writable re-arms it.
    if (Writable(path)) {
        readOnlyShown = false;
    } else if (!readOnlyShown) {
        readOnlyShown = true;
        Tell(path, QString(), true);
    }
}

void WriteFailed(const DataError& error)
{
    // Silent after a read-only notice, whose cause is already known, and after the first
    // write-failure message.
    if (readOnlyShown || writeFailureShown) return;
    writeFailureShown = true;
    const bool en = ModExplor::IsEnglish();
    const QString text = en ? QStringLiteral("The order basket cannot be written:\n%1\n%2\n\nCheck that its folder can be "
                                             "written and the disk is not full.").arg(BasketPath(), error.Cause())
                            : QStringLiteral("无法写入购物箱：\n%1\n%2\n\n请检查其所在的文件夹是否可写、磁盘是否已满。").arg(BasketPath(), error.Cause());
    Dialogs::MsgBox(text, Dialogs::OkOnly | Dialogs::Exclamation);
}

QString IdentityLookup(const QString& drawingNumber, const QString& serialNumber, const QString& partNumber)
{
    // Two blanks before 图号, as the statement has always been written.
    return QStringLiteral("select * from tblOrder where 归属='") + SqlText(drawingNumber) + QStringLiteral("' and 序号='")
           + SqlText(serialNumber) + QStringLiteral("' and  图号='") + SqlText(partNumber) + QStringLiteral("'");
}

bool HasLine(const QString& drawingNumber, const QString& serialNumber, const QString& partNumber)
{
    Connection connection;
    Open(connection);
    Recordset lines;
    lines.Open(IdentityLookup(drawingNumber, serialNumber, partNumber), connection, 1, 3, -1);
    // Duplicate lines with the same identity still count as present.
    return lines.RecordCount() >= 1;
}

} // namespace BasketStore
