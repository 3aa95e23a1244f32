#pragma once

#include <QString>

namespace platform {

// SIGTERM, SIGINT and SIGHUP end the program cleanly, whatever it is doing. The three are blocked
// in every thread and read by a watcher thread of their own. The first one raises the end signal
// (EndSignal.h), which long work checks at its safe points, and makes the end notifier readable:
// the application turns that into the end of the program in whichever event loop runs
// (platform/ui/EndSignals.h). When the program has not ended two seconds later (its thread waits
// on a server that does not answer, say), the watcher ends it by force (ForcedEnd.h). Later
// signals change nothing.

// Blocks the three signals and starts their watcher; called first thing, before any other thread
// exists, so that every thread inherits the mask. Also installs the program's handler, for a
// thread that unblocks them. A signal that was ignored when the program started stays ignored.
// SIGPIPE gets a handler that does nothing: a standard error whose reader has gone never ends the
// program nor takes the place of the end signal's status; the write fails and the line is lost.
void installEndSignalHandlers();

// Puts the handlers (SIGPIPE's included) and this thread's mask back where something else changed
// them (the embedded database engine installs handlers of its own when it is loaded). Does nothing
// unless installEndSignalHandlers() ran first.
void restoreEndSignalHandlers();

// Whether the handler of `signal` is the program's own.
bool endSignalHandlerInstalled(int signal);
// Whether SIGPIPE's handler is the program's own.
bool brokenPipeHandlerInstalled();

// A descriptor that becomes readable when the first end signal comes (a signal that came before
// anyone watched it leaves it readable); -1 unless the handlers are installed. Never blocks.
int endSignalNotifier();
// Takes what made it readable.
void drainEndSignalNotifier();

// "SIGTERM", "SIGINT", "SIGHUP", or "sinal <n>".
QString endSignalName(int signal);

} // namespace platform
