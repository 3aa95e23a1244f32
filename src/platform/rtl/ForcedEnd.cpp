#include "platform/rtl/ForcedEnd.h"

#include "platform/rtl/DurableFile.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// How long a forced end waits for the work's thread to finish a file-system call it holds the
// lock across. One that takes longer hangs on its disk: the end goes on without the file.
constexpr auto kLockWait = std::chrono::milliseconds(1000);

// Never destroyed: a forced end may come while exit() is destroying the program's statics.
struct EndState {
    std::recursive_timed_mutex lock;
    std::string fileBeingWritten;
    EndNotice notice;
    std::atomic<bool> noticeWritten{false};
};

void deleteFileBeingWrittenAtExit();

EndState& state()
{
    static EndState* const endState = [] {
        auto* created = new EndState;
        std::atexit(deleteFileBeingWrittenAtExit);
        return created;
    }();
    return *endState;
}

// exit() that nobody planned (the toolkit ends the program when its display goes away) does not
// unwind the run, whose files delete themselves only when they unwind.
void deleteFileBeingWrittenAtExit()
{
    EndState& endState = state();
    std::unique_lock<std::recursive_timed_mutex> held(endState.lock, kLockWait);
    if (held.owns_lock() && !endState.fileBeingWritten.empty())
        ::unlink(endState.fileBeingWritten.c_str());
}

void writeNotice(EndState& endState, int signal, bool stateKnown)
{
    if (!endState.notice || endState.noticeWritten.exchange(true))
        return;
    const QByteArray line = (endState.notice(signal, stateKnown) + QLatin1Char('\n')).toLocal8Bit();
    writeAll(STDERR_FILENO, line.constData(), std::size_t(line.size()));
}

} // namespace

EndStateLock holdEndState()
{
    return EndStateLock(state().lock);
}

void setFileBeingWritten(const QByteArray& hostPath)
{
    EndStateLock held = holdEndState();
    state().fileBeingWritten = hostPath.toStdString();
}

void clearFileBeingWritten()
{
    EndStateLock held = holdEndState();
    state().fileBeingWritten.clear();
}

void setEndNotice(EndNotice notice)
{
    EndStateLock held = holdEndState();
    state().notice = std::move(notice);
    state().noticeWritten = false;
}

void writeEndNotice(int signal)
{
    EndStateLock held = holdEndState();
    writeNotice(state(), signal, true);
}

void forceEnd(int signal) noexcept
{
    EndState& endState = state();
    // Kept until _exit: the work's thread stops at its next file operation.
    std::unique_lock<std::recursive_timed_mutex> held(endState.lock, kLockWait);
    if (held.owns_lock() && !endState.fileBeingWritten.empty())
        ::unlink(endState.fileBeingWritten.c_str());
    try {
        writeNotice(endState, signal, held.owns_lock());
    } catch (...) {
    }
    ::_exit(128 + signal);
}

} // namespace platform
