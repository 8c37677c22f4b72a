/*
 * Implements the test helpers: fixture paths, event settling, and objects that swap an environment
 * variable or the C locale for their lifetime and put the old value back in their destructor.
 */
#include "TestSupport.h"
#include "common/Settings.h"

#include <QEvent>
#include <QFile>
#include <clocale>

namespace TestSupport {

QString Fixture(const QString& name)
{
    // The macro is a string literal joined with "/" at compile time.
    return QString::fromUtf8(MARLINEX_TEST_FIXTURES "/") + name;
}

void Settle()
{
    // Repeated, since handling one round can post further events or deletions.
    for (int i = 0; i < 3; ++i) {
        // Deferred deletions are sent explicitly because processEvents alone does not deliver them
        // here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

ScratchDir::ScratchDir() { dir_.setAutoRemove(true); }

ScratchSettings::ScratchSettings() : previous_(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
}

ScratchSettings::~ScratchSettings() { qputenv("XDG_CONFIG_HOME", previous_); }

// folder() already ends with "/", so the file name is appended directly.
QString ScratchSettings::iniPath() const { return folder() + Settings::FileName; }

void ScratchSettings::write(const QString& language, const QString& savePath) const
{
    QFile f(iniPath());
    // Truncate makes each call replace the whole file.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QStringLiteral("[Option]\r\nLanguage=%1\r\nSavePath=%2\r\n").arg(language, savePath).toUtf8());
}

ScratchUserFolders::ScratchUserFolders()
    : previousData_(qgetenv("XDG_DATA_HOME")), previousCache_(qgetenv("XDG_CACHE_HOME"))
{
    qputenv("XDG_DATA_HOME", data().toUtf8());
    qputenv("XDG_CACHE_HOME", cache().toUtf8());
}

ScratchUserFolders::~ScratchUserFolders()
{
    qputenv("XDG_DATA_HOME", previousData_);
    qputenv("XDG_CACHE_HOME", previousCache_);
}

// The returned string is copied at once, because the next setlocale call may overwrite it.
ScopedLocale::ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr))
{
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
}

ScopedLocale::~ScopedLocale()
{
    if (ok_) std::setlocale(LC_ALL, previous_.constData());
}

} // namespace TestSupport
