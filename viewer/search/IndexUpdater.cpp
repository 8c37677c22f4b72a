#include "search/IndexUpdater.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/Subfolders.h"
#include "data/DataAccess.h"
#include "data/SearchIndex.h"

#include <QCoreApplication>
#include <QSet>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace IndexUpdater {

namespace {

// Entries read too soon after their file changed are read again after this pause.
constexpr auto kRetryPause = std::chrono::milliseconds(2500);

class Worker {
public:
    ~Worker() { Stop(); }

    void Start(const QString& dataPath)
    {
        std::lock_guard lock(mutex_);
        requested_ = dataPath;
        indexPath_ = SearchIndex::DefaultPath();   // the user's cache folder as it is now
        pending_ = true;
        stop_ = false;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        changed_.notify_all();
    }

    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
        std::lock_guard lock(mutex_);
        busy_ = pending_ = false;
    }

    bool WaitIdle(int milliseconds)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return !pending_ && !busy_; });
    }

private:
    void Run()
    {
        // The worker gives way to the window and everything else the user runs.
        setpriority(PRIO_PROCESS, gettid(), 10);
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return pending_ || stop_; });
            if (stop_) break;
            const QString dataPath = requested_, indexPath = indexPath_;
            pending_ = false;
            busy_ = true;
            lock.unlock();
            const bool unsettled = Pass(dataPath, indexPath);
            lock.lock();
            if (unsettled && !pending_ && !stop_
                && !changed_.wait_for(lock, kRetryPause, [this] { return pending_ || stop_; }))
                pending_ = true;
            busy_ = false;
            changed_.notify_all();
        }
        busy_ = false;
        changed_.notify_all();
    }

    bool Interrupted()
    {
        std::lock_guard lock(mutex_);
        return pending_ || stop_;
    }

    // One pass over the data folder; true when an entry could not be trusted yet and is worth another pass.
    bool Pass(const QString& dataPath, const QString& indexPath)
    {
        std::unique_ptr<SearchIndex::Index> index = SearchIndex::Index::OpenForWriting(dataPath, indexPath);
        if (!index) return false;
        bool unsettled = false;
        try {
            const QHash<QString, SearchIndex::Entry> entries = index->Entries();
            const QStringList names = ListSubfolders(dataPath);
            QSet<QString> present;
            // In the order searches visit them, so the first hits come from the index soonest.
            for (qsizetype i = names.size() - 1; i >= 0; --i) {
                if (Interrupted()) return false;
                const QString folder = dataPath + names[i] + QLatin1Char('/');
                QString file;
                const SearchIndex::FileState state = CatalogueFiles::DatabaseState(folder, file);
                if (!state.isFile) continue;
                present.insert(folder);
                const auto known = entries.constFind(folder);
                if (known != entries.constEnd() && known->FreshFor(file, state)) continue;
                if (!index->Update(folder, file)) unsettled = true;
            }
            for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
                if (Interrupted()) return false;
                if (!present.contains(it.key())) index->Remove(it.key());
            }
        } catch (const DataError&) {
            // Said on standard error by the index; the catalogues it missed are searched in their files.
            return false;
        }
        return unsettled;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    QString requested_, indexPath_;
    bool pending_ = false;
    bool busy_ = false;
    bool stop_ = false;
};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}

} // namespace

void Start(const QString& dataPath)
{
    static bool stopAtExit = false;
    if (!stopAtExit && QCoreApplication::instance()) {
        qAddPostRoutine([] { TheWorker().Stop(); });
        stopAtExit = true;
    }
    TheWorker().Start(dataPath);
}

void Stop() { TheWorker().Stop(); }

bool WaitIdle(int milliseconds) { return TheWorker().WaitIdle(milliseconds); }

} // namespace IndexUpdater
