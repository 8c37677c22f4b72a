/*
 * Keeps loaded pictures in memory under a file key, evicting the least recently used ones when
 * their decoded bytes would pass a limit or their count would pass 64. KeyOf makes the key; Find
 * returns a kept picture and marks it recently used; Insert stores one after making room. One
 * store behind one mutex holds the entries, their keys in order of use, and the running and peak
 * byte totals.
 */
#include "pictures/PictureCache.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <mutex>
#include <sys/stat.h>

namespace PictureCache {
namespace {
// Vector pictures count no pixels; this keeps their number bounded too.
constexpr int kMaxEntries = 64;

struct Entry {
    Picture picture;
    qint64 bytes = 0;
};

struct Store {
    std::mutex mutex;
    QHash<QString, Entry> entries;
    QStringList recent;   // least recently used first
    qint64 bytes = 0;
    qint64 peak = 0;
    qint64 limit = DefaultLimitBytes;

    void Remove(const QString& key)
    {
        // Subtracts the entry's counted bytes and drops its key from the use order, so the hash,
        // the list and the total stay in step.
        bytes -= entries.take(key).bytes;
        recent.removeOne(key);
    }
    // Makes room for `more` entries of `room` bytes.
    void Shrink(qint64 room, int more)
    {
        // Evicts from the front until both bounds hold; e.g. limit 100, held 90, room 20 evicts
        // until 80 or less is held.
        while (!recent.isEmpty() && (bytes + room > limit || entries.size() + more > kMaxEntries))
            Remove(recent.first());
    }
};

Store& TheStore()
{
    static Store store;
    return store;
}
} // namespace

QString KeyOf(const QString& path)
{
    // The file's identity and times to the nanosecond: a picture rewritten in place within a millisecond
    // still gets a key of its own.
    const QFileInfo info(path);
    struct stat st {};
    // An empty key, for a path that is not a regular file or cannot be stat'ed, makes Insert keep
    // nothing.
    if (!info.isFile() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    const auto ns = [](const timespec& t) { return QString::number(qint64(t.tv_sec) * 1000000000 + t.tv_nsec); };
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(qint64(st.st_ino)) + QLatin1Char('|') +
           QString::number(qint64(st.st_size)) + QLatin1Char('|') + ns(st.st_mtim) + QLatin1Char('|') + ns(st.st_ctim);
}

Picture Find(const QString& key)
{
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    const auto it = s.entries.constFind(key);
    if (it == s.entries.constEnd()) return Picture();
    s.recent.removeOne(key);
    s.recent.append(key);
    return it->picture;
}

void Insert(const QString& key, const Picture& picture)
{
    if (key.isEmpty() || picture.IsNull()) return;
    const qint64 bytes = picture.MemoryBytes();
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    // Removing the old entry first keeps its bytes from being counted twice.
    if (s.entries.contains(key)) s.Remove(key);
    // A picture larger than the whole limit is not kept and evicts nothing.
    if (bytes > s.limit) return;
    s.Shrink(bytes, 1);
    s.entries.insert(key, {picture, bytes});
    s.recent.append(key);
    s.bytes += bytes;
    s.peak = std::max(s.peak, s.bytes);
}

void Clear()
{
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.recent.clear();
    s.bytes = 0;
    s.peak = 0;
}

qint64 Bytes()
{
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    return s.bytes;
}

qint64 PeakBytes()
{
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    return s.peak;
}

qint64 LimitBytes()
{
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    return s.limit;
}

void SetLimitBytes(qint64 bytes)
{
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    // A negative limit becomes 0; Shrink(0, 0) then evicts until the held bytes fit.
    s.limit = std::max<qint64>(0, bytes);
    s.Shrink(0, 0);
}

} // namespace PictureCache
