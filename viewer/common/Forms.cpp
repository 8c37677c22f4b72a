/*
 * Keeps one QPointer per window class, keyed by its type_index, in a function-local static map
 * behind the header's get, loaded and unload. An entry whose window was destroyed some other way
 * reads back as null, so the next get builds a fresh one. CloseWatcher, installed by
 * UnloadOnClose, clears the entry and schedules deletion on an accepted close.
 */
#include "common/Forms.h"

#include <QEvent>
#include <QHash>
#include <unordered_map>

namespace Forms {

namespace {
std::unordered_map<std::type_index, QPointer<QWidget>>& Registry()
{
    static std::unordered_map<std::type_index, QPointer<QWidget>> registry;
    return registry;
}

void Forget(QWidget* window)
{
    // Scans every entry, since only the window is known; the entry stays in the map as null.
    for (auto& [type, w] : Registry())
        if (w == window) w = nullptr;
}

class CloseWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->isAccepted()) {
            auto* w = static_cast<QWidget*>(watched);
            Forget(w);
            // Deleted later, once control is back in the event loop, so code still running for
            // this window finishes first.
            w->deleteLater();
        }
        // Returning false lets the window still receive the event.
        return false;
    }
};
} // namespace

namespace detail {
QWidget* Find(std::type_index type)
{
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : it->second.data();
}

void Store(std::type_index type, QWidget* window) { Registry()[type] = window; }

void Unload(std::type_index type)
{
    auto it = Registry().find(type);
    if (it == Registry().end() || !it->second) return;
    QPointer<QWidget> w = it->second;
    // The entry is cleared first, so loaded() reads null from here on, although the window exists
    // until its deferred deletion.
    it->second = nullptr;
    w->hide();
    w->deleteLater();
}
} // namespace detail

void UnloadOnClose(QWidget* window)
{
    // The watcher is parented to the window, so it is destroyed with it.
    window->installEventFilter(new CloseWatcher(window));
}

} // namespace Forms
