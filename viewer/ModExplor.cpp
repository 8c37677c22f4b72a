/*
 * Answers process-wide questions from the environment and settings: the settings, data and cache
 * folders under the XDG variables, the interface language from LanguageFlag, and the program
 * folder where fixed files are read. ProgramFolder prefers a folder set through SetProgramFolder,
 * else derives one from the executable's folder with ProgramFolderOf. OpenWithShell hands a
 * document to the desktop and, when that fails, lets the user pick a program.
 */
#include "ModExplor.h"
#include "common/DesktopApps.h"
#include "common/Dialogs.h"
#include "common/TextRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace ModExplor {

namespace {
// Empty means no override, and ProgramFolder then works the folder out at each call.
QString programFolderOverride;
}

QString GetWindowsFolder()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Unlike BaseFolder, a set variable is taken as it stands, even a relative one; when it is
    // unset the result is $HOME/.config/.
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.config");
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

void OpenWithShell(QString& DocumentPath)
{
    if (!QFileInfo::exists(DocumentPath)) return;
    if (DesktopApps::Open(DocumentPath)) return;
    // No application is associated with the file: offer to pick one.
    const bool en = IsEnglish();
    const QString question = en
        ? QStringLiteral("No application is associated with this file:\n%1\n\nChoose a program to open it with?").arg(DocumentPath)
        : QStringLiteral("没有与此文件关联的程序：\n%1\n\n要选择打开它的程序吗？").arg(DocumentPath);
    // Only a Yes answer goes on to the program picker.
    if (Dialogs::MsgBox(question, Dialogs::YesNo | Dialogs::Question) != Dialogs::Yes) return;
    const QString program = Dialogs::GetOpenFileName(nullptr, en ? QStringLiteral("Open With") : QStringLiteral("打开方式"),
                                                     en ? QStringLiteral("Programs (*)") : QStringLiteral("程序 (*)"));
    // A cancelled picker returns an empty name and nothing starts; the document is the chosen
    // program's only argument.
    if (!program.isEmpty()) QProcess::startDetached(program, {DocumentPath});
}

bool IsEnglish()
{
    return TextRules::NumericValue(LanguageFlag) == 1.0;
}

QString ProgramFolder()
{
    if (!programFolderOverride.isEmpty()) return programFolderOverride;
    return ProgramFolderOf(QCoreApplication::applicationDirPath());
}

QString ProgramFolderOf(const QString& executableFolder)
{
    // An installation: bin/Marlinex with share/marlinex beside bin/. The build's bin/ has no share/ beside it.
    const QString installed = QDir::cleanPath(executableFolder + QStringLiteral("/../share/marlinex"));
    // Both tests are needed: a folder named bin with no share/marlinex beside it is the build's,
    // and its own folder is the answer.
    if (QFileInfo(executableFolder).fileName() == QStringLiteral("bin") && QFileInfo(installed).isDir()) return installed;
    return executableFolder;
}

void SetProgramFolder(const QString& folder)
{
    // Trailing slashes are dropped to match ProgramFolder's form, so "/tmp/t//" becomes "/tmp/t",
    // but a lone "/" stays; an empty folder clears the override.
    programFolderOverride = folder;
    while (programFolderOverride.size() > 1 && programFolderOverride.endsWith('/')) programFolderOverride.chop(1);
}

namespace {
// An XDG base folder: the variable when it holds an absolute path, else its default under the home folder.
QString BaseFolder(const char* variable, const QString& fallback)
{
    const QString folder = qEnvironmentVariable(variable);
    // An empty or relative value falls back to the default under the home folder; cleanPath
    // removes doubled and trailing slashes.
    return QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder : QDir::homePath() + fallback);
}
} // namespace

QString UserDataFolder() { return BaseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/marlinex"); }
QString UserCacheFolder() { return BaseFolder("XDG_CACHE_HOME", QStringLiteral("/.cache")) + QStringLiteral("/marlinex"); }
QString TempFolder() { return UserCacheFolder() + QStringLiteral("/temp"); }

} // namespace ModExplor
