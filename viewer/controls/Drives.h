// The "drives" of the folder chooser: the mounted file systems a user can keep files on.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Drives {

struct Drive {
    QString root;     // mount point, "/" for the root file system
    QString device;   // what is mounted there, as the mount table says
    QString type;     // file system type
};

// The drives a user keeps files on among mounted file systems: the root first (always there), then the others
// in the order of their mount points; pseudo and system file systems and repeated mount points are left out.
QList<Drive> UserDrives(const QList<Drive>& mounted);

// The user drives of this process's mounted file systems.
QList<Drive> Mounted();

// The drive that holds path: the one whose mount point is the longest leading folder of it; -1 when none.
int DriveOf(const QStringList& roots, const QString& path);

// Whether path is folder or lies inside it (both clean and absolute).
bool IsUnder(const QString& path, const QString& folder);

// Whether the folders of a drive can be listed now.
bool IsReady(const QString& root);

// The text shown for a drive in the list.
QString DisplayText(const Drive& drive);

} // namespace Drives
