#include "platform/ui/EndSignals.h"

#include "platform/rtl/EndSignal.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How often the modal windows are looked at once the end is requested: a box that a handler
// opens while it unwinds is closed too.
constexpr int kIntervaloFechamentoMs = 25;

// The pipe from the handler to the event loop. Written by the handler only; created once and
// kept open for the life of the process.
int pipeRead = -1;
int pipeWrite = -1;
// A signal the program was started with ignored (SIGHUP under nohup, SIGINT for a background job
// of a shell) stays ignored: whoever started the program asked for that.
bool ignoredAtStart[std::size(kEndSignals)] = {};

extern "C" void onEndSignal(int signal)
{
    const int savedErrno = errno;
    raiseEndSignal(signal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeWrite, &byte, 1);
    errno = savedErrno;
}

void installHandler(int signal)
{
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

void drainPipe()
{
    char bytes[64];
    while (::read(pipeRead, bytes, sizeof bytes) > 0) {
    }
}

// Every modal window ends its own event loop, so the handler that opened it can return.
void closeModalWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isModal())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
}

void endProgram(QTimer* closer)
{
    drainPipe();
    closeModalWindows();
    if (!closer->isActive())
        closer->start();
    if (Application* application = Application::instance())
        application->terminate();
    else
        QCoreApplication::quit();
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
    }
    restoreEndSignalHandlers();
}

void restoreEndSignalHandlers()
{
    if (pipeRead < 0)
        return;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        if (ignoredAtStart[i])
            ::signal(kEndSignals[i], SIG_IGN); // the engine may have put a handler of its own there
        else if (!endSignalHandlerInstalled(kEndSignals[i]))
            installHandler(kEndSignals[i]);
    }
}

bool endSignalHandlerInstalled(int signal)
{
    struct sigaction current = {};
    if (::sigaction(signal, nullptr, &current) != 0)
        return false;
    return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == onEndSignal;
}

void watchEndSignals(QObject* parent)
{
    if (pipeRead < 0)
        return;
    auto* closer = new QTimer(parent);
    closer->setInterval(kIntervaloFechamentoMs);
    QObject::connect(closer, &QTimer::timeout, closer, closeModalWindows);
    auto* notifier = new QSocketNotifier(pipeRead, QSocketNotifier::Read, parent);
    // A signal that came before the notifier existed left its byte in the pipe: the first event
    // loop takes it up.
    QObject::connect(notifier, &QSocketNotifier::activated, closer, [closer] { endProgram(closer); });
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
