// Decoded pictures kept for drawings shown again, bounded in bytes: the least recently used go first.
// A key names the file as it is now (path, size, time of change), so a file changed on disk is decoded
// anew. Safe on any thread.
#pragma once

#include "pictures/Picture.h"

#include <QString>

namespace PictureCache {

inline constexpr qint64 DefaultLimitBytes = qint64(64) << 20;

// "" when the file cannot be read.
QString KeyOf(const QString& path);
// A null picture when the cache does not hold it.
Picture Find(const QString& key);
// A picture larger than the whole bound is not kept.
void Insert(const QString& key, const Picture& picture);
void Clear();

qint64 Bytes();
// The most the cache held since the last Clear.
qint64 PeakBytes();
qint64 LimitBytes();
void SetLimitBytes(qint64 bytes);

} // namespace PictureCache
