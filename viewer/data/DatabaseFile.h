// How a database file is recognised by its content and opened; every connection of the viewer comes through here.
#pragma once

#include <QString>

struct sqlite3;

// What a file holds, decided by its first bytes (never by its name).
enum class DatabaseFormat { Missing, Folder, Empty, SQLite, Jet, Unknown };
DatabaseFormat DetectDatabaseFormat(const QString& path);

// The one place that decides how a database file is opened (SQLite, or a converted copy of a Jet file).
// Returns an open handle (busy timeout set) or throws DataError; never creates the file unless create is true
// (create also accepts an existing empty file). A Jet file opens as a read-only converted copy (JetFiles).
sqlite3* OpenDatabaseFile(const QString& path, bool create = false);

// How long an operation waits for a lock held by another process (another Marlinex on the same basket)
// before it fails with "database is locked". Tests lower it to keep lock tests fast.
void SetBusyTimeout(int milliseconds);
int BusyTimeout();
