#include "platform/rtl/ForcedEnd.h"

#include "platform/rtl/BackgroundWrite.h"
#include "platform/rtl/EndSignal.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// How long a forced end waits for the work's thread to finish a file-system call it holds the
// lock across. One that takes longer hangs on its disk: the end goes on without the file.
constexpr auto kLockWait = std::chrono::milliseconds(1000);
// How long an end waits for standard error to take its line. A reader that stalled loses the
// line; the program still ends, with its status.
constexpr auto kNoticeWait = std::chrono::milliseconds(500);

// Never destroyed: a forced end may come while exit() is destroying the program's statics.
struct EndState {
    std::timed_mutex lock;
    std::string fileBeingWritten;
    std::string fileLeft;
    EndNotice notice;
    // The first end to write the line claims it; the others wait for its write, never write again.
    std::atomic<bool> noticeClaimed{false};
    std::optional<BackgroundWrite> noticeWrite; // set under the lock by the claimant
};

// The lock is not recursive: taken again by its own holder it would never be released.
thread_local bool changingEndState = false;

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

int deleteFile(EndState& endState, const std::string& hostPath)
{
    const int error = ::unlink(hostPath.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    if (error != 0)
        endState.fileLeft = hostPath;
    if (hostPath == endState.fileBeingWritten)
        endState.fileBeingWritten.clear();
    return error;
}

void deleteFileBeingWritten(EndState& endState)
{
    if (!endState.fileBeingWritten.empty())
        deleteFile(endState, std::string(endState.fileBeingWritten));
}

// exit() that nobody planned (the toolkit ends the program when its display goes away) does not
// unwind the run, whose files delete themselves only when they unwind.
void deleteFileBeingWrittenAtExit()
{
    EndState& endState = state();
    if (changingEndState) { // this thread holds the lock
        deleteFileBeingWritten(endState);
        return;
    }
    std::unique_lock<std::timed_mutex> held(endState.lock, kLockWait);
    if (held.owns_lock())
        deleteFileBeingWritten(endState);
}

// Claims the end line and starts its write, or finds the write another end started; the write to
// wait for, none when there is no line or it cannot be known. With `stateKnown` the caller holds
// the lock.
std::optional<BackgroundWrite> startNotice(EndState& endState, int signal, bool stateKnown)
{
    if (!endState.notice)
        return std::nullopt;
    if (endState.noticeClaimed.exchange(true))
        return stateKnown ? endState.noticeWrite : std::nullopt;
    EndFacts facts;
    facts.signal = signal;
    facts.stateKnown = stateKnown;
    if (stateKnown)
        facts.fileLeft = QByteArray::fromStdString(endState.fileLeft);
    BackgroundWrite write(STDERR_FILENO, (endState.notice(facts) + QLatin1Char('\n')).toLocal8Bit());
    if (stateKnown)
        endState.noticeWrite = write;
    return write;
}

void refuseNesting()
{
    if (changingEndState)
        throw std::logic_error("the end state's lock was taken again by the thread that holds it");
}

} // namespace

void EndStateChange::setFileBeingWritten(const QByteArray& hostPath)
{
    state().fileBeingWritten = hostPath.toStdString();
    state().fileLeft.clear();
}

void EndStateChange::clearFileBeingWritten()
{
    state().fileBeingWritten.clear();
}

int EndStateChange::deleteFile(const QByteArray& hostPath)
{
    return platform::deleteFile(state(), hostPath.toStdString());
}

void changeEndState(const std::function<void(EndStateChange&)>& change)
{
    refuseNesting();
    EndState& endState = state();
    const std::lock_guard<std::timed_mutex> held(endState.lock);
    struct Changing {
        Changing() { changingEndState = true; }
        ~Changing() { changingEndState = false; }
    } changing;
    EndStateChange access;
    change(access);
}

void setEndNotice(EndNotice notice)
{
    refuseNesting();
    EndState& endState = state();
    const std::lock_guard<std::timed_mutex> held(endState.lock);
    endState.notice = std::move(notice);
    endState.noticeClaimed = false;
    endState.noticeWrite.reset();
}

int endStatus(int exitCode)
{
    const int signal = endSignal();
    if (signal == 0)
        return exitCode;
    refuseNesting();
    const auto deadline = std::chrono::steady_clock::now() + kNoticeWait;
    std::optional<BackgroundWrite> write;
    {
        // The line is made under the lock, which guards what it tells, and written outside it: a
        // forced end never waits for a writer stuck on standard error.
        EndState& endState = state();
        const std::lock_guard<std::timed_mutex> held(endState.lock);
        write = startNotice(endState, signal, true);
    }
    if (write)
        write->finishedBy(deadline);
    return 128 + signal;
}

void forceEnd(int signal) noexcept
{
    EndState& endState = state();
    try {
        // Kept until _exit: the work's thread stops at its next file operation.
        std::unique_lock<std::timed_mutex> held(endState.lock, kLockWait);
        if (held.owns_lock())
            deleteFileBeingWritten(endState);
        const auto deadline = std::chrono::steady_clock::now() + kNoticeWait;
        if (const std::optional<BackgroundWrite> write = startNotice(endState, signal, held.owns_lock()))
            write->finishedBy(deadline);
        ::_exit(128 + signal);
    } catch (...) {
    }
    ::_exit(128 + signal);
}

} // namespace platform
