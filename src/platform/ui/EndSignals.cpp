#include "platform/ui/EndSignals.h"

#include "platform/rtl/EndSignal.h"
#include "platform/rtl/EndSignalWatcher.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// How often the modal windows are looked at once the end is requested: a box that a handler
// opens while it unwinds is closed too.
constexpr int kIntervaloFechamentoMs = 25;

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
    drainEndSignalNotifier();
    closeModalWindows();
    if (!closer->isActive())
        closer->start();
    if (Application* application = Application::instance())
        application->terminate();
    else
        QCoreApplication::quit();
}

} // namespace

void watchEndSignals(QObject* parent)
{
    const int notifier = endSignalNotifier();
    if (notifier < 0)
        return;
    auto* closer = new QTimer(parent);
    closer->setInterval(kIntervaloFechamentoMs);
    QObject::connect(closer, &QTimer::timeout, closer, closeModalWindows);
    auto* watcher = new QSocketNotifier(notifier, QSocketNotifier::Read, parent);
    // A signal that came before the notifier existed left the descriptor readable: the first event
    // loop takes it up. A byte that no signal sent (something else writing to a descriptor it
    // mistook for its own) is dropped: only a request ends the program.
    QObject::connect(watcher, &QSocketNotifier::activated, closer, [closer] {
        if (endRequested())
            endProgram(closer);
        else
            drainEndSignalNotifier();
    });
}

} // namespace platform
