#include "platform/rtl/ForcedEnd.h"

#include "platform/rtl/BackgroundDeletion.h"
#include "platform/rtl/BackgroundWrite.h"
#include "platform/rtl/EndSignal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// How long a forced end waits for the work's thread to finish a file-system call it holds the
// lock across. One that takes longer hangs on its disk: the end goes on without the file.
constexpr auto kLockWait = std::chrono::milliseconds(1000);
// How long an end waits for the deletion of the files it takes with it. A file system that has not
// answered by then (a network share gone silent) keeps them, and the line names the file being
// written as left.
constexpr auto kDeletionWait = std::chrono::milliseconds(500);
// How long the ends wait for standard error to take the line, from the moment it is claimed. A
// reader that stalled loses the line; the program still ends, with its status.
constexpr auto kNoticeWait = std::chrono::milliseconds(500);

// The end line: the first end to ask claims it and writes it, and every end then waits for that one
// write, until the deadline set with the claim. A lock of its own guards it, held only to read or
// set these fields: the claimant may not hold the end state's lock (a forced end that could not get
// it), and the others must still find its write.
struct NoticeClaim {
    std::mutex lock;
    std::condition_variable published;
    bool claimed = false;
    bool writeKnown = false; // the claimant has started its write, or has found it has none
    std::chrono::steady_clock::time_point deadline;
    std::optional<BackgroundWrite> write;
};

// A lock file the program holds, known by what it is as well as by its name.
struct LockFile {
    std::string hostPath;
    struct stat file;
};

// Never destroyed: a forced end may come while exit() is destroying the program's statics.
struct EndState {
    std::timed_mutex lock;
    std::string fileBeingWritten;
    std::string fileLeft;
    std::vector<LockFile> lockFiles;
    EndNotice notice;
    NoticeClaim noticeClaim;
    // Set once endStatus() has decided the status: an exit() after it leaves with that status.
    std::atomic<bool> statusDecided{false};
};

// The lock is not recursive: taken again by its own holder it would never be released.
thread_local bool changingEndState = false;

void deleteEndFilesAtExit();

EndState& state()
{
    static EndState* const endState = [] {
        auto* created = new EndState;
        std::atexit(deleteEndFilesAtExit);
        return created;
    }();
    return *endState;
}

// The run's own deletion of a file an end takes with it, done with the end state's lock held:
// waited for as long as it takes, but once an end is requested for kDeletionWait at most, so that a
// file system that stopped answering never holds the end up, nor keeps a forced end from the
// state. ETIMEDOUT when it was given up on; the file is then left.
int deleteBeforeTheEnd(const std::string& hostPath, std::optional<struct stat> onlyWhileNaming)
{
    constexpr auto kLookAgain = std::chrono::milliseconds(50);
    const BackgroundDeletion deletion(hostPath, onlyWhileNaming);
    std::optional<std::chrono::steady_clock::time_point> giveUp;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (!giveUp && endRequested())
            giveUp = now + kDeletionWait;
        if (const std::optional<int> result =
                deletion.resultBy(giveUp ? std::min(*giveUp, now + kLookAgain) : now + kLookAgain))
            return *result;
        if (giveUp && std::chrono::steady_clock::now() >= *giveUp)
            return ETIMEDOUT;
    }
}

void recordDeletion(EndState& endState, const std::string& hostPath, int error)
{
    if (error != 0)
        endState.fileLeft = hostPath;
    if (hostPath == endState.fileBeingWritten)
        endState.fileBeingWritten.clear();
}

// The files an end takes with it: the file being written and the lock files. Each is deleted in a
// thread of its own and all are waited for until one deadline, so that a file system that stopped
// answering holds the end up no longer than that. The caller holds the lock.
void deleteEndFiles(EndState& endState)
{
    const auto deadline = std::chrono::steady_clock::now() + kDeletionWait;
    std::optional<BackgroundDeletion> fileBeingWritten;
    const std::string beingWritten = endState.fileBeingWritten;
    if (!beingWritten.empty())
        fileBeingWritten.emplace(beingWritten);
    std::vector<BackgroundDeletion> lockFiles;
    for (const LockFile& lockFile : endState.lockFiles)
        lockFiles.emplace_back(lockFile.hostPath, lockFile.file);
    endState.lockFiles.clear();
    if (fileBeingWritten)
        recordDeletion(endState, beingWritten, fileBeingWritten->resultBy(deadline).value_or(ETIMEDOUT));
    for (const BackgroundDeletion& lockFile : lockFiles)
        lockFile.resultBy(deadline);
}

// True for the first end to ask, which must then publish its write.
bool claimNotice(NoticeClaim& claim)
{
    const std::lock_guard<std::mutex> held(claim.lock);
    if (claim.claimed)
        return false;
    claim.claimed = true;
    claim.deadline = std::chrono::steady_clock::now() + kNoticeWait;
    return true;
}

void publishNotice(NoticeClaim& claim, std::optional<BackgroundWrite> write)
{
    {
        const std::lock_guard<std::mutex> held(claim.lock);
        claim.write = std::move(write);
        claim.writeKnown = true;
    }
    claim.published.notify_all();
}

// Claims the end line and starts its write, unless another end claimed it first. With `stateKnown`
// the caller holds the end state's lock, and the line may tell what it guards.
void startNotice(EndState& endState, int signal, bool stateKnown)
{
    if (!endState.notice || !claimNotice(endState.noticeClaim))
        return;
    std::optional<BackgroundWrite> write;
    try {
        EndFacts facts;
        facts.signal = signal;
        facts.stateKnown = stateKnown;
        if (stateKnown)
            facts.fileLeft = QByteArray::fromStdString(endState.fileLeft);
        write.emplace(STDERR_FILENO, (endState.notice(facts) + QLatin1Char('\n')).toLocal8Bit());
    } catch (...) {
        // A line that cannot be made is lost; the end goes on with its status.
    }
    publishNotice(endState.noticeClaim, std::move(write));
}

// Waits for the line's write, whoever claimed it, until the deadline set with the claim; at once
// when no end has claimed it (there is no line).
void awaitNotice(NoticeClaim& claim)
{
    std::unique_lock<std::mutex> held(claim.lock);
    if (!claim.claimed)
        return;
    const auto deadline = claim.deadline;
    if (!claim.published.wait_until(held, deadline, [&claim] { return claim.writeKnown; }))
        return;
    const std::optional<BackgroundWrite> write = claim.write;
    held.unlock();
    if (write)
        write->finishedBy(deadline);
}

// exit() that nobody planned (the toolkit ends the program when its display goes away) does not
// unwind the run, whose files delete themselves only when they unwind. When an end signal came
// before it and no status was decided yet, the program ends as the signal asked: its line and
// 128 + the signal, not the toolkit's status (a session that ends drops the display and sends
// SIGHUP at once).
void deleteEndFilesAtExit()
{
    EndState& endState = state();
    std::unique_lock<std::timed_mutex> held(endState.lock, std::defer_lock);
    const bool stateKnown = changingEndState || held.try_lock_for(kLockWait); // this thread may hold it
    if (stateKnown)
        deleteEndFiles(endState);
    const int signal = endSignal();
    if (signal == 0 || endState.statusDecided)
        return;
    startNotice(endState, signal, stateKnown);
    awaitNotice(endState.noticeClaim);
    ::_exit(128 + signal);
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
    const std::string path = hostPath.toStdString();
    const int error = deleteBeforeTheEnd(path, std::nullopt);
    recordDeletion(state(), path, error);
    return error;
}

void EndStateChange::addLockFile(const QByteArray& hostPath, int fd)
{
    struct stat file {};
    if (::fstat(fd, &file) == 0)
        state().lockFiles.push_back({hostPath.toStdString(), file});
}

int EndStateChange::deleteLockFile(const QByteArray& hostPath, int fd)
{
    const std::string path = hostPath.toStdString();
    std::vector<LockFile>& lockFiles = state().lockFiles;
    lockFiles.erase(std::remove_if(lockFiles.begin(), lockFiles.end(),
                                   [&path](const LockFile& known) { return known.hostPath == path; }),
                    lockFiles.end());
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return errno;
    return deleteBeforeTheEnd(path, file);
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
    const std::lock_guard<std::mutex> claimHeld(endState.noticeClaim.lock);
    endState.noticeClaim.claimed = false;
    endState.noticeClaim.writeKnown = false;
    endState.noticeClaim.write.reset();
    endState.statusDecided = false;
}

int endStatus(int exitCode)
{
    EndState& endState = state();
    endState.statusDecided = true;
    const int signal = endSignal();
    if (signal == 0)
        return exitCode;
    refuseNesting();
    {
        // The line is made under the lock, which guards what it tells, and written outside it: a
        // forced end never waits for a writer stuck on standard error.
        const std::lock_guard<std::timed_mutex> held(endState.lock);
        startNotice(endState, signal, true);
    }
    awaitNotice(endState.noticeClaim);
    return 128 + signal;
}

void forceEnd(int signal) noexcept
{
    EndState& endState = state();
    try {
        // Kept until _exit: the work's thread stops at its next file operation.
        std::unique_lock<std::timed_mutex> held(endState.lock, kLockWait);
        if (held.owns_lock())
            deleteEndFiles(endState);
        startNotice(endState, signal, held.owns_lock());
        awaitNotice(endState.noticeClaim);
        ::_exit(128 + signal);
    } catch (...) {
    }
    ::_exit(128 + signal);
}

} // namespace platform
