/*
 * Tries three places relative to the running executable, in order, and returns the absolute path
 * of the first executable file found; when none qualifies it returns the first candidate, beside
 * the executable.
 */
#include "common/HelperPrograms.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace HelperPrograms {

QString Path(const QString& name)
{
    const QString app = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QStringList candidates = {app + name, app + QStringLiteral("../lib/marlinex/") + name,
                                    app + QStringLiteral("../bin/") + name};
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isExecutable()) return QFileInfo(candidate).absoluteFilePath();
    return candidates.first();
}

} // namespace HelperPrograms
