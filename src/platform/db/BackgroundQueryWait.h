#pragma once

#include "platform/db/QueryWait.h"

namespace platform::db {

// Runs the query on a worker thread while the calling thread goes on handling its events except
// user input: its windows repaint and answer the window manager, and still take no clicks or keys
// (those wait in the queue). The connection is used by one thread at a time: the worker while the
// query runs, the caller before and after.
//
// When the program is asked to end (platform::endRequested) during the wait, the query is
// cancelled, the worker is waited for (the database gives up within a second), and EAbort is
// raised instead of whatever the query gave. A cancel that arrives as the query is already ending
// may fall on the connection's next call instead; the program is ending then anyway.
//
// Without an application object in the calling thread there are no events to handle, and the work
// runs in the calling thread.
class BackgroundQueryWait final : public QueryWait {
public:
    void wait(const std::function<void()>& work, const std::function<void()>& cancel) override;
};

} // namespace platform::db
