#pragma once

#include <QString>

class QObject;

namespace platform {

// SIGTERM, SIGINT and SIGHUP end the program cleanly, whatever it is doing. The handler only
// raises the end signal (platform/rtl/EndSignal.h), which long work checks at its safe points, and
// writes a byte to a pipe; the application's notifier on that pipe turns the byte into the end of
// the program in whichever event loop runs, a modal one included: it closes the modal windows
// (again whenever a new one opens) and asks the application to end.

// Installs the handlers of the three signals; from then on the program takes care of them. A signal
// that was ignored when the program started stays ignored.
void installEndSignalHandlers();

// Puts the handlers back where something else replaced them (the embedded database engine installs
// its own when it is loaded). Does nothing unless installEndSignalHandlers() ran first.
void restoreEndSignalHandlers();

// Whether the handler of `signal` is the program's own.
bool endSignalHandlerInstalled(int signal);

// Turns an end signal into the end of the program once an event loop runs; `parent` (the
// application) owns what watches for it. Does nothing unless the handlers are installed.
void watchEndSignals(QObject* parent);

// "SIGTERM", "SIGINT", "SIGHUP", or "sinal <n>".
QString endSignalName(int signal);

} // namespace platform
