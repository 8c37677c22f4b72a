// Process-wide state shared by every window, and its two routines.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class Connection;
class Recordset;

namespace ModExplor {

inline QString IniFilePath;
inline QVariant LanguageFlag;          // the "Language" text exactly as read
inline QString DataPath;               // always ends in "/"
inline QString CurrentBookPath;
inline QString BookConnectionString;
inline std::shared_ptr<Connection> BookConnection;
inline std::shared_ptr<Recordset> BookRecordset;
inline int16_t MouseTool = 0;          // MouseTools::Normal, ZoomIn or ZoomOut

// The settings folder with "/" appended: $XDG_CONFIG_HOME, else $HOME/.config.
QString GetWindowsFolder();

// Opens a document with the desktop's associated application; offers a program when none is associated.
// A missing document returns silently; nothing is reported to the caller.
void OpenWithShell(QString& DocumentPath);

// English when LanguageFlag has the numeric value 1; every window asks this.
bool IsEnglish();

// The program folder, where the fixed files are read (splash pictures, support texts, help document, the empty
// basket), without a trailing "/": the executable's folder when it runs from the build, share/marlinex beside
// the bin/ folder of an installation. Tests point it at a folder of their own.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// The program folder of an executable in executableFolder.
QString ProgramFolderOf(const QString& executableFolder);

// The user's own folders for what the program writes, which never goes into the program folder (an installed
// one is read-only): $XDG_DATA_HOME/marlinex for the basket, $XDG_CACHE_HOME/marlinex for the temporary folder
// and the Jet cache (~/.local/share and ~/.cache when the variables are unset). Not created here.
QString UserDataFolder();
QString UserCacheFolder();

// The temporary folder, "temp" in the user's cache folder.
QString TempFolder();

} // namespace ModExplor
