#pragma once

#include <QByteArray>
#include <chrono>
#include <memory>

namespace platform {

// A write that whoever waits for it can give up on: the bytes go out in a thread of its own, so a
// reader that stalled (a full pipe nobody reads, a terminal paused with Ctrl+S) holds up only that
// thread, which the end of the process takes with it. The descriptor stays as it is, blocking:
// other processes share its file description, and a flag set on it would change their writes too.
class BackgroundWrite {
public:
    // Starts writing all of `bytes` to `descriptor`.
    BackgroundWrite(int descriptor, QByteArray bytes);

    // Whether the write was over (done, or failed for a reason of the system's) by `deadline`.
    bool finishedBy(std::chrono::steady_clock::time_point deadline) const;

private:
    struct Progress;
    std::shared_ptr<Progress> progress_; // shared with the thread, which may outlive this object
};

} // namespace platform
