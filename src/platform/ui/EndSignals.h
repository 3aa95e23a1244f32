#pragma once

#include <QString>

class QObject;

namespace platform {

// SIGTERM, SIGINT and SIGHUP end the program cleanly, whatever it is doing. The three are blocked
// in every thread and read by a watcher thread of their own. The first one raises the end signal
// (platform/rtl/EndSignal.h), which long work checks at its safe points, and writes a byte to a
// pipe; the application's notifier on that pipe turns the byte into the end of the program in
// whichever event loop runs, a modal one included: it closes the modal windows (again whenever a
// new one opens) and asks the application to end. When the program has not ended two seconds
// later (its thread waits on a server that does not answer, say), the watcher ends it by force
// (platform/rtl/ForcedEnd.h). Later signals change nothing.

// Blocks the three signals and starts their watcher; called first thing, before any other thread
// exists, so that every thread inherits the mask. Also installs the program's handler, for a
// thread that unblocks them. A signal that was ignored when the program started stays ignored.
void installEndSignalHandlers();

// Puts the handlers and this thread's mask back where something else changed them (the embedded
// database engine installs handlers of its own when it is loaded). Does nothing unless
// installEndSignalHandlers() ran first.
void restoreEndSignalHandlers();

// Whether the handler of `signal` is the program's own.
bool endSignalHandlerInstalled(int signal);

// Turns an end signal into the end of the program once an event loop runs; `parent` (the
// application) owns what watches for it. Does nothing unless the handlers are installed.
void watchEndSignals(QObject* parent);

// "SIGTERM", "SIGINT", "SIGHUP", or "sinal <n>".
QString endSignalName(int signal);

} // namespace platform
