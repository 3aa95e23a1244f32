#include "platform/rtl/EndSignalWatcher.h"

#include "platform/rtl/EndSignal.h"
#include "platform/rtl/ForcedEnd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long the program has to end by itself after the first end signal before it is ended by force.
constexpr auto kGrace = std::chrono::milliseconds(2000);

// The pipe from the signal's taker to the event loop, and the watcher's wake-up. Created once and
// kept open for the life of the process.
int pipeRead = -1;
int pipeWrite = -1;
int watcherWake = -1;
// A signal the program was started with ignored (SIGHUP under nohup, SIGINT for a background job
// of a shell) stays ignored: whoever started the program asked for that.
bool ignoredAtStart[std::size(kEndSignals)] = {};

sigset_t endSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndSignals)
        sigaddset(&set, signal);
    return set;
}

// Async-signal-safe: the first end signal is the one the program ends on; every one wakes the
// watcher, which ends the program by force when it has not ended in time.
void takeEndSignal(int signal)
{
    if (raiseEndSignal(signal)) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t toLoop = ::write(pipeWrite, &byte, 1);
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t toWatcher = ::write(watcherWake, &one, sizeof one);
}

// With it, a write to a pipe or socket whose reader has gone (a standard error whose log reader
// died) fails with EPIPE instead of ending the program with 141, in place of the end signal's
// status. A handler rather than SIG_IGN, which the processes the program starts would inherit
// through exec: a handler goes back to the default there.
extern "C" void onBrokenPipe(int) {}

// Only a thread that unblocked the end signals (none of the program's does) runs this.
extern "C" void onEndSignal(int signal)
{
    const int savedErrno = errno;
    takeEndSignal(signal);
    errno = savedErrno;
}

bool handlerInstalled(int signal, void (*handler)(int))
{
    struct sigaction current = {};
    if (::sigaction(signal, nullptr, &current) != 0)
        return false;
    return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == handler;
}

void installHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

// The end signals are blocked in every thread, so they stay pending until this thread reads them:
// whatever handler a library puts in place, no signal is lost and none interrupts a system call in
// the middle of the program's work or teardown. After the first one, the program has kGrace to end.
void* watchEndSignalsThread(void* signalFdValue)
{
    const int signalFd = int(reinterpret_cast<std::intptr_t>(signalFdValue));
    pollfd sources[2] = {{signalFd, POLLIN, 0}, {watcherWake, POLLIN, 0}};
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (;;) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            timeoutMs = int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        const int ready = ::poll(sources, 2, timeoutMs);
        if (ready < 0 && errno != EINTR)
            return nullptr;
        if (ready == 0 && deadline) {
            if (endRequested())
                forceEnd(endSignal());
            deadline.reset(); // the request was withdrawn (tests do)
            continue;
        }
        if (ready > 0 && (sources[0].revents & POLLIN)) {
            signalfd_siginfo taken = {};
            while (::read(signalFd, &taken, sizeof taken) == ssize_t(sizeof taken))
                takeEndSignal(int(taken.ssi_signo));
        }
        if (ready > 0 && (sources[1].revents & POLLIN)) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = ::read(watcherWake, &count, sizeof count);
        }
        if (!deadline && endRequested())
            deadline = std::chrono::steady_clock::now() + kGrace;
    }
}

bool startWatcher()
{
    sigset_t watched;
    sigemptyset(&watched);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
        if (!ignoredAtStart[i])
            sigaddset(&watched, kEndSignals[i]);
    const int signalFd = ::signalfd(-1, &watched, SFD_NONBLOCK | SFD_CLOEXEC);
    watcherWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    pthread_t watcher;
    // Detached and never joined: it lives as long as the process, and exit() ends it.
    if (signalFd >= 0 && watcherWake >= 0 &&
        ::pthread_create(&watcher, nullptr, watchEndSignalsThread,
                         reinterpret_cast<void*>(std::intptr_t(signalFd))) == 0) {
        ::pthread_detach(watcher);
        return true;
    }
    for (const int descriptor : {signalFd, watcherWake})
        if (descriptor >= 0)
            ::close(descriptor);
    watcherWake = -1;
    return false;
}

} // namespace

void installEndSignalHandlers()
{
    if (pipeRead < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        pipeRead = fds[0];
        pipeWrite = fds[1];
        for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
            struct sigaction current = {};
            ignoredAtStart[i] = ::sigaction(kEndSignals[i], nullptr, &current) == 0 &&
                                !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
        }
        // Before any other thread exists, so that every thread inherits the mask: the engine's
        // threads, the toolkit's and the query's worker included.
        const sigset_t endSignals = endSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
        if (!startWatcher())
            ::pthread_sigmask(SIG_UNBLOCK, &endSignals, nullptr); // the handlers take them then
    }
    restoreEndSignalHandlers();
}

void restoreEndSignalHandlers()
{
    if (pipeRead < 0)
        return;
    // A library may have unblocked them in this thread, or set a disposition of its own: one that
    // ignores a signal drops it, and the default one ends the process in a thread that takes it.
    const sigset_t endSignals = endSignalSet();
    if (watcherWake >= 0)
        ::pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        if (ignoredAtStart[i])
            ::signal(kEndSignals[i], SIG_IGN); // the engine may have put a handler of its own there
        else if (!endSignalHandlerInstalled(kEndSignals[i]))
            installHandler(kEndSignals[i], onEndSignal);
    }
    if (!brokenPipeHandlerInstalled())
        installHandler(SIGPIPE, onBrokenPipe);
}

bool endSignalHandlerInstalled(int signal)
{
    return handlerInstalled(signal, onEndSignal);
}

bool brokenPipeHandlerInstalled()
{
    return handlerInstalled(SIGPIPE, onBrokenPipe);
}

int endSignalNotifier()
{
    return pipeRead;
}

void drainEndSignalNotifier()
{
    char bytes[64];
    while (pipeRead >= 0 && ::read(pipeRead, bytes, sizeof bytes) > 0) {
    }
}

QString endSignalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("sinal %1").arg(signal);
    }
}

} // namespace platform
