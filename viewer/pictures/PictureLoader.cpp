#include "pictures/PictureLoader.h"

#include "pictures/PictureCache.h"

#include <QCoreApplication>
#include <QHash>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>

namespace PictureLoader {
namespace {

constexpr int kReadAheadNice = 10;

void StopAtExit();

struct State {
    State()
    {
        PictureCache::Bytes();   // the cache is made first, so it outlives the pools' last jobs at exit
        // Decoders must not be left running while the application tears its plugins down.
        if (QCoreApplication::instance()) qAddPostRoutine(StopAtExit);
    }
    std::mutex mutex;
    QHash<QString, QFuture<Picture>> running;   // by cache key
    QStringList ahead;
    Picture::ShownSize aheadShown;
    bool aheadBusy = false;
};

State& TheState()
{
    static State state;
    return state;
}

// Two for the pages, so a page never waits behind a read-ahead; one for reading ahead.
QThreadPool& Pages()
{
    TheState();   // made first, so it outlives the pools
    static QThreadPool pool;
    static std::once_flag set;
    std::call_once(set, [] { pool.setMaxThreadCount(2); });
    return pool;
}

QThreadPool& Ahead()
{
    TheState();
    static QThreadPool pool;
    static std::once_flag set;
    std::call_once(set, [] { pool.setMaxThreadCount(1); });
    return pool;
}

QFuture<Picture> Ready(const Picture& picture)
{
    QPromise<Picture> promise;
    promise.start();
    promise.addResult(picture);
    promise.finish();
    return promise.future();
}

using Promise = std::shared_ptr<QPromise<Picture>>;

// With the state locked: the decode of key becomes the one others join.
Promise Register(State& s, const QString& key)
{
    auto promise = std::make_shared<QPromise<Picture>>();
    promise->start();
    s.running.insert(key, promise->future());
    return promise;
}

void Decode(const Promise& promise, const QString& key, const QString& path, const Picture::ShownSize& shown)
{
    const Picture picture = Picture::Load(path, shown);
    State& s = TheState();
    {
        const std::lock_guard lock(s.mutex);
        PictureCache::Insert(key, picture.Reduced());
        s.running.remove(key);
    }
    promise->addResult(picture);
    promise->finish();
}

void ReadAheadLoop()
{
    // A guess must not slow the page the user is waiting for: this thread yields to the others. (Qt's
    // thread priorities other than idle change nothing for ordinary threads on Linux; idle would starve
    // on a busy machine.)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kReadAheadNice);
    State& s = TheState();
    for (;;) {
        QString path;
        Picture::ShownSize shown;
        {
            const std::lock_guard lock(s.mutex);
            if (s.ahead.isEmpty()) {
                s.aheadBusy = false;
                return;
            }
            path = s.ahead.takeFirst();
            shown = s.aheadShown;
        }
        const QString key = PictureCache::KeyOf(path);
        if (key.isEmpty()) continue;
        Promise promise;
        {
            const std::lock_guard lock(s.mutex);
            if (s.running.contains(key) || !PictureCache::Find(key).IsNull()) continue;
            promise = Register(s, key);
        }
        Decode(promise, key, path, shown);
    }
}

void StopAtExit()
{
    {
        const std::lock_guard lock(TheState().mutex);
        TheState().ahead.clear();
    }
    WaitForWorkers();
}

} // namespace

QFuture<Picture> Request(const QString& path, const Picture::ShownSize& shown)
{
    const QString key = PictureCache::KeyOf(path);
    if (key.isEmpty()) return Ready(Picture());
    State& s = TheState();
    Promise promise;
    {
        const std::lock_guard lock(s.mutex);
        const Picture cached = PictureCache::Find(key);
        if (!cached.IsNull()) return Ready(cached.Reduced());
        if (const auto it = s.running.constFind(key); it != s.running.constEnd()) return *it;
        promise = Register(s, key);
    }
    Pages().start([promise, key, path, shown] { Decode(promise, key, path, shown); });
    return promise->future();
}

void ReadAhead(const QStringList& paths, const Picture::ShownSize& shown)
{
    State& s = TheState();
    const std::lock_guard lock(s.mutex);
    s.ahead = paths;
    s.aheadShown = shown;
    if (s.aheadBusy || paths.isEmpty()) return;
    s.aheadBusy = true;
    Ahead().start(ReadAheadLoop);
}

void WaitForWorkers()
{
    Ahead().waitForDone();
    Pages().waitForDone();
}

} // namespace PictureLoader
