#include "common/DesktopApps.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace DesktopApps {

namespace {

// The first line xdg-mime writes for these arguments; empty when it fails or takes too long.
QString AskXdgMime(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), arguments, QIODevice::ReadOnly);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

bool HasApplicationFor(const QString& path)
{
    // "text/rtf; charset=us-ascii" names the type before its semicolon.
    const QString type = AskXdgMime({QStringLiteral("query"), QStringLiteral("filetype"), path}).section(QLatin1Char(';'), 0, 0).trimmed();
    return !type.isEmpty() && !AskXdgMime({QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty();
}

bool Open(const QString& path)
{
    return HasApplicationFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace DesktopApps
