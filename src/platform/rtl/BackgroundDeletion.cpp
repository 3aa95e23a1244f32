/*
 * Deletes a file on a detached thread and lets callers wait for the outcome, up to a deadline.
 * Progress holds the path, the optional identity check and the result. The object and the thread
 * share it, so either may end first. The thread records the error number and sets finished under
 * the mutex, then wakes waiters; resultBy blocks on the condition variable until then or until the
 * deadline.
 */
#include "platform/rtl/BackgroundDeletion.h"

#include "platform/rtl/FileLock.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

struct BackgroundDeletion::Progress {
    std::string hostPath;
    std::optional<struct stat> onlyWhileNaming;
    std::mutex lock;
    std::condition_variable changed;
    bool finished = false;
    int error = 0;

    void unlink()
    {
        // A file that is already gone (ENOENT) counts as deleted. errno is read straight after
        // unlink, before the lock is taken.
        const int result = onlyWhileNaming ? deleteIfStillNamed(hostPath.c_str(), *onlyWhileNaming)
                           : ::unlink(hostPath.c_str()) == 0 || errno == ENOENT ? 0
                                                                                : errno;
        const std::lock_guard<std::mutex> held(lock);
        error = result;
        finished = true;
        changed.notify_all();
    }
};

BackgroundDeletion::BackgroundDeletion(std::string hostPath, std::optional<struct stat> onlyWhileNaming)
    : progress_(std::make_shared<Progress>())
{
    progress_->hostPath = std::move(hostPath);
    progress_->onlyWhileNaming = onlyWhileNaming;
    try {
        // Detached: a deletion stuck on its file system must not keep the process from ending.
        std::thread([progress = progress_] { progress->unlink(); }).detach();
    } catch (const std::system_error&) {
        // Done here it could never be given up on: the file stays, and is reported so.
        progress_->finished = true;
        progress_->error = EAGAIN;
    }
}

std::optional<int> BackgroundDeletion::resultBy(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock<std::mutex> held(progress_->lock);
    // The predicate form also covers a deletion that finished before the wait began, and wakeups
    // with nothing set. It yields nullopt only when the deadline passes with finished still false.
    if (!progress_->changed.wait_until(held, deadline, [this] { return progress_->finished; }))
        return std::nullopt;
    return progress_->error;
}

} // namespace platform
