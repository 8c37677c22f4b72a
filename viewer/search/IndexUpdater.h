// Keeps the search index up to date on a worker thread while the user works: after library discovery (and a
// price import) it reads every new or changed catalogue of the data folder into the index, one catalogue
// per transaction, and forgets removed ones. Only the index file is written there; the windows and their
// state stay on the user-interface thread, and a search meanwhile reads every catalogue the index does not
// know as it is on disk from its own file.
#pragma once

#include <QString>

namespace IndexUpdater {

// Brings the index up to date with dataPath (ending in "/"); a pass already running starts over.
void Start(const QString& dataPath);

// Stops the worker and waits for it; done by itself when the application ends.
void Stop();

// Waits until the worker has nothing left to do; false when milliseconds pass first (for tests and
// benchmarks).
bool WaitIdle(int milliseconds);

} // namespace IndexUpdater
