/*
 * Keeps the pending end signal in one lock-free atomic that a handler may set and any thread may
 * poll; the first nonzero value wins.
 */
#include "platform/rtl/EndSignal.h"

#include "platform/rtl/Exceptions.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is written from a signal handler");
} // namespace

int endSignal() noexcept
{
    return pendingSignal.load(std::memory_order_relaxed);
}

bool endRequested() noexcept
{
    return endSignal() != 0;
}

void abortIfEndRequested()
{
    if (endRequested())
        throw EAbort();
}

bool raiseEndSignal(int signal) noexcept
{
    if (signal == 0) {
        pendingSignal.store(0, std::memory_order_relaxed);
        return false;
    }
    int none = 0;
    // Succeeds only while the flag is still 0, so a SIGINT after SIGTERM leaves SIGTERM in place.
    return pendingSignal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

} // namespace platform
