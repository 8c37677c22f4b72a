/*
 * Points the XDG config and data variables at subfolders of a temporary folder and unsets the
 * desktop-identifying variables, recording each one's prior value and whether it was set so the
 * destructor can restore it. Associate then writes a desktop entry and a mimeapps.list default
 * into those subfolders.
 */
#include "ScratchDesktop.h"

#include <QDir>
#include <QFile>

namespace TestSupport {

namespace {
// Where xdg-mime looks, and the variables that would make it ask a desktop environment instead.
const char* const kFolders[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
const char* const kDesktops[] = {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"};

void Append(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // Append mode, so repeated Associate calls for several MIME types add to the same files.
    f.open(QIODevice::WriteOnly | QIODevice::Append);
    f.write(text);
}
} // namespace

ScratchDesktop::ScratchDesktop()
{
    for (const char* name : kFolders) {
        previous_.append({name, qgetenv(name)});
        // wasSet_ tells an unset variable from one set to an empty string, since both read back as
        // "".
        if (qEnvironmentVariableIsSet(name)) wasSet_ << name;
        const QString folder = dir_.filePath(QString::fromLatin1(name));
        // Every folder gets an applications subfolder; Associate writes into XDG_DATA_HOME's.
        QDir().mkpath(folder + QStringLiteral("/applications"));
        qputenv(name, QFile::encodeName(folder));
    }
    for (const char* name : kDesktops) {
        previous_.append({name, qgetenv(name)});
        if (qEnvironmentVariableIsSet(name)) wasSet_ << name;
        qunsetenv(name);
    }
}

ScratchDesktop::~ScratchDesktop()
{
    for (const auto& [name, value] : previous_) {
        if (wasSet_.contains(name)) qputenv(name.constData(), value);
        else qunsetenv(name.constData());
    }
}

void ScratchDesktop::Associate(const QString& mimeType)
{
    const QString applications = dir_.filePath(QStringLiteral("XDG_DATA_HOME/applications"));
    // The entry and the mimeapps.list line name the same desktop file ID.
    Append(applications + QStringLiteral("/marlinex-test-viewer.desktop"),
           "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=true %f\nMimeType=" + mimeType.toUtf8() + ";\n");
    Append(dir_.filePath(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list")),
           "[Default Applications]\n" + mimeType.toUtf8() + "=marlinex-test-viewer.desktop\n");
}

} // namespace TestSupport
