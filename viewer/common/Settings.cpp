/*
 * Reads and writes keys of the INI settings file through the utility library's OstrelDiskFileS,
 * converting between QString and UTF-16 strings, and at start fills the program's settings path,
 * language and data path from it.
 */
#include "common/Settings.h"
#include "ModExplor.h"

#include <OstrelDll.h>

namespace Settings {

QString ReadIn(const QString& section, const QString& key, const QString& path)
{
    OstrelDiskFileS file;
    std::u16string p = path.toStdU16String();
    return QString::fromStdU16String(file.GetIniValue(section.toStdU16String(), key.toStdU16String(), p));
}

void WriteIn(const QString& section, const QString& key, const QString& value, const QString& path)
{
    OstrelDiskFileS file;
    std::u16string p = path.toStdU16String();
    file.SetIniValue(section.toStdU16String(), key.toStdU16String(), value.toStdU16String(), p);
}

QString Read(const QString& key, const QString& path) { return ReadIn(Section, key, path); }

void Write(const QString& key, const QString& value, const QString& path) { WriteIn(Section, key, value, path); }

QString FilePath()
{
    // Before LoadIntoGlobals has run, IniFilePath is empty and the file in the settings folder is
    // used.
    return ModExplor::IniFilePath.isEmpty() ? ModExplor::GetWindowsFolder() + FileName : ModExplor::IniFilePath;
}

void LoadIntoGlobals()
{
    using namespace ModExplor;
    IniFilePath = GetWindowsFolder() + FileName;
    LanguageFlag = Read(LanguageKey, IniFilePath);
    DataPath = Read(SavePathKey, IniFilePath);
    // An empty SavePath becomes "/", and "data" becomes "data/", so file names can be appended
    // directly.
    if (!DataPath.endsWith('/')) DataPath += '/';
}

} // namespace Settings
