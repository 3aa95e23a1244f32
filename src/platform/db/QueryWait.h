#pragma once

#include <functional>

namespace platform::db {

// How ClientDataSet::open waits while its query runs and every row arrives. The plain open runs
// the work in the calling thread; a program with a window hands in a wait that keeps the window
// answering meanwhile (BackgroundQueryWait).
class QueryWait {
public:
    virtual ~QueryWait() = default;
    // Runs `work` (the query and the fetch of its rows) and returns when it has ended, raising
    // what it raised. `cancel` asks the database to stop the work early; it may be called from
    // any thread while the work runs.
    virtual void wait(const std::function<void()>& work, const std::function<void()>& cancel) = 0;
};

} // namespace platform::db
