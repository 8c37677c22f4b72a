// The drawing page and the book tree walk the one shared record set (ModExplor::BookRecordset) from the start
// of their handler to its end. Whatever lets events run inside them (their repaint step, the event loop of a
// message box) could start another build that replaces that record set under the first. So while a build
// runs, a second one asked for waits until it has ended, and message boxes that only inform are shown then.
#pragma once

#include <QString>
#include <functional>

namespace PageBuilds {

// Held by a handler for as long as it builds; when the last one ends, what waited runs, in the order asked.
class Building {
public:
    Building();
    ~Building();
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
};

bool Running();

// True when a build runs: again (the caller's own build) then waits for it and the caller returns at once.
// A build of the same kind asked for again while waiting replaces the earlier request (the latest click counts).
bool Deferred(const QString& kind, std::function<void()> again);

// Whether a build of kind waits for the running ones (the running one may then skip what only its own
// result needed).
bool Waits(const QString& kind);

// Runs work now, or after the running builds when one runs (each piece of work waits, none replaces another).
void AfterBuilds(std::function<void()> work);

} // namespace PageBuilds
