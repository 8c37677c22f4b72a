/*
 * Keeps screen state in one session-wide Store under keys "group/name", filled from the state file
 * beside the settings file and written through to it on each change. Loaded reads the file again
 * when FilePath changes, such as once IniFilePath is set. With no path, values live only in
 * memory.
 */
#include "common/WindowState.h"
#include "ModExplor.h"

#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QVariant>

namespace WindowState {

namespace {
const QString kFileName = QStringLiteral("Marlinex2007-window.ini");

// The session's values; read from the state file on first use.
struct Store {
    QString path;
    bool read = false;
    QHash<QString, QVariant> values;
};
Store& TheStore()
{
    static Store store;
    return store;
}

// QSettings takes "/" as a group separator, so "frmExplore/geometry" lands in group [frmExplore],
// and allKeys returns it in this same form.
QString Key(const QString& group, const QString& name) { return group + QLatin1Char('/') + name; }

Store& Loaded()
{
    Store& s = TheStore();
    const QString path = FilePath();
    // Read once per path: later calls reuse the hash until FilePath changes or Reset clears read.
    if (s.read && s.path == path) return s;
    s.read = true;
    s.path = path;
    if (path.isEmpty() || !QFileInfo(path).isFile()) return s;
    QSettings file(path, QSettings::IniFormat);
    for (const QString& key : file.allKeys()) s.values.insert(key, file.value(key));
    return s;
}

void Put(const QString& key, const QVariant& value)
{
    Store& s = Loaded();
    s.values.insert(key, value);
    if (s.path.isEmpty()) return;
    QSettings file(s.path, QSettings::IniFormat);
    file.setValue(key, value);
}
} // namespace

QString FilePath()
{
    if (ModExplor::IniFilePath.isEmpty()) return QString();
    return QFileInfo(ModExplor::IniFilePath).absolutePath() + QLatin1Char('/') + kFileName;
}

QByteArray Value(const QString& window, const QString& name) { return Loaded().values.value(Key(window, name)).toByteArray(); }

void SetValue(const QString& window, const QString& name, const QByteArray& value) { Put(Key(window, name), value); }

QSize Size(const QString& window)
{
    const QSize size = Loaded().values.value(Key(window, QStringLiteral("size"))).toSize();
    // A missing key gives an invalid QSize, whose sides are not positive.
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

void SetSize(const QString& window, const QSize& size) { Put(Key(window, QStringLiteral("size")), size); }

int ColumnWidth(const QString& list, int column)
{
    return Loaded().values.value(Key(list, QStringLiteral("column%1").arg(column))).toInt();
}

void SetColumnWidth(const QString& list, int column, int pixels)
{
    Put(Key(list, QStringLiteral("column%1").arg(column)), pixels);
}

void Reset() { TheStore() = Store(); }

} // namespace WindowState
