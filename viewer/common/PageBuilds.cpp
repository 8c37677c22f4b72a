#include "common/PageBuilds.h"

#include <deque>
#include <utility>

namespace PageBuilds {
namespace {
int depth = 0;

struct Waiting {
    QString kind;   // empty: never replaced
    std::function<void()> work;
};
std::deque<Waiting> waiting;

void Queue(const QString& kind, std::function<void()> work)
{
    if (!kind.isEmpty())
        for (auto it = waiting.begin(); it != waiting.end();)
            it = it->kind == kind ? waiting.erase(it) : it + 1;
    waiting.push_back({kind, std::move(work)});
}
} // namespace

Building::Building() { ++depth; }

Building::~Building()
{
    if (--depth > 0) return;
    // Work that starts a build of its own makes later work wait for that one in turn.
    while (depth == 0 && !waiting.empty()) {
        const Waiting next = std::move(waiting.front());
        waiting.pop_front();
        try {
            next.work();
        } catch (...) {
            // Handlers report their own failures; nothing leaves a destructor.
        }
    }
}

bool Running() { return depth > 0; }

bool Deferred(const QString& kind, std::function<void()> again)
{
    if (depth == 0) return false;
    Queue(kind, std::move(again));
    return true;
}

bool Waits(const QString& kind)
{
    for (const Waiting& w : waiting)
        if (w.kind == kind) return true;
    return false;
}

void AfterBuilds(std::function<void()> work)
{
    if (depth == 0) work();
    else Queue(QString(), std::move(work));
}

} // namespace PageBuilds
