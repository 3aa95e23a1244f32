#include "platform/rtl/BackgroundWrite.h"

#include "platform/rtl/DurableFile.h"

#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

struct BackgroundWrite::Progress {
    int descriptor;
    QByteArray bytes;
    std::mutex lock;
    std::condition_variable changed;
    bool finished = false;
    bool inline_ = false; // no thread could be started: the waiter writes what it can in time

    void writeAll()
    {
        platform::writeAll(descriptor, bytes.constData(), std::size_t(bytes.size()));
        const std::lock_guard<std::mutex> held(lock);
        finished = true;
        changed.notify_all();
    }

    // Without a thread of its own, only what the descriptor takes at once: a wait for room is
    // bounded by the deadline, a write once there is room is not, but a line fits in the room
    // that poll() reports.
    bool writeWhenReady(std::chrono::steady_clock::time_point deadline)
    {
        while (!bytes.isEmpty()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready = {descriptor, POLLOUT, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0 || !(ready.revents & POLLOUT))
                return false;
            const ssize_t written = ::write(descriptor, bytes.constData(), std::size_t(bytes.size()));
            if (written < 0)
                return true; // the system refuses it: nothing more to wait for
            bytes.remove(0, qsizetype(written));
        }
        return true;
    }
};

BackgroundWrite::BackgroundWrite(int descriptor, QByteArray bytes) : progress_(std::make_shared<Progress>())
{
    progress_->descriptor = descriptor;
    progress_->bytes = std::move(bytes);
    try {
        // Detached: a writer stuck on its reader must not keep the process from ending.
        std::thread([progress = progress_] { progress->writeAll(); }).detach();
    } catch (const std::system_error&) {
        progress_->inline_ = true;
    }
}

bool BackgroundWrite::finishedBy(std::chrono::steady_clock::time_point deadline) const
{
    if (progress_->inline_) {
        const std::lock_guard<std::mutex> held(progress_->lock);
        if (!progress_->finished)
            progress_->finished = progress_->writeWhenReady(deadline);
        return progress_->finished;
    }
    std::unique_lock<std::mutex> held(progress_->lock);
    return progress_->changed.wait_until(held, deadline, [this] { return progress_->finished; });
}

} // namespace platform
