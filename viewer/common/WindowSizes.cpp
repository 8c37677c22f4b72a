/*
 * Keeps window sizes as "width,height" text under section "Windows" of the file Settings::FilePath
 * names; Save writes them and Saved reads them back.
 */
#include "common/WindowSizes.h"
#include "common/Settings.h"

#include <QStringList>

namespace WindowSizes {

namespace {
const QString Section = QStringLiteral("Windows");
}

QSize Saved(const QString& window)
{
    // "width,height" in pixels
    const QStringList parts = Settings::ReadIn(Section, window, Settings::FilePath()).split(QLatin1Char(','));
    bool w = false, h = false;
    // " 800 , 600 " reads as 800 by 600; "800", three parts, non-numbers or a side of zero give an
    // invalid size.
    const QSize size = parts.size() == 2 ? QSize(parts[0].trimmed().toInt(&w), parts[1].trimmed().toInt(&h)) : QSize();
    return w && h && size.width() > 0 && size.height() > 0 ? size : QSize();
}

void Save(const QString& window, const QSize& size)
{
    Settings::WriteIn(Section, window, QStringLiteral("%1,%2").arg(size.width()).arg(size.height()), Settings::FilePath());
}

} // namespace WindowSizes
