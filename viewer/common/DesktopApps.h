// What the desktop opens files with: its association of file types with applications, asked through
// xdg-mime exactly as xdg-open asks before it opens a file.
#pragma once

#include <QString>

namespace DesktopApps {

// Whether the desktop has an application for the type of the file at path (decided by its content, as the
// desktop decides). False when xdg-mime is missing or does not answer.
bool HasApplicationFor(const QString& path);

// Opens the file with that application; false, doing nothing, when there is none or it cannot be started.
bool Open(const QString& path);

} // namespace DesktopApps
