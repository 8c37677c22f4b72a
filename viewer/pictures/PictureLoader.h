// Pictures decoded on worker threads, through the picture cache. A page asks for its picture and gets it at
// once when the cache holds it, joins a decode already running for the same file, or starts one; pictures
// wanted soon are read ahead one at a time at low priority, older wishes giving way to newer ones.
// Only pictures travel between threads: whoever asks applies the result on its own thread.
#pragma once

#include "pictures/Picture.h"

#include <QFuture>
#include <QStringList>

namespace PictureLoader {

// A missing or unreadable file gives a null picture. The result is the caller's own: painting it at
// other sizes leaves the cached copy as it is.
QFuture<Picture> Request(const QString& path, const Picture::ShownSize& shown);
// Replaces the files still waiting to be read ahead.
void ReadAhead(const QStringList& paths, const Picture::ShownSize& shown);
// Until no decode runs or waits (benchmarks and tests).
void WaitForWorkers();

} // namespace PictureLoader
