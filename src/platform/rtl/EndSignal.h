#pragma once

namespace platform {

// The signal (SIGTERM, SIGINT, SIGHUP) that asked the program to end, or 0 while none did.
// Raised when the signal arrives, read by whatever long work must stop at its next safe point
// (a run's next row, the wait for a query).
int endSignal() noexcept;
bool endRequested() noexcept;
// EAbort when an end signal came: long work calls it at its safe points and unwinds without a box.
void abortIfEndRequested();
// The first end signal decides: a later one changes nothing, so the line the program writes and
// the status it ends with name the same signal. True when `signal` was the first. Lock-free, so
// it may be called from a signal handler. 0 clears the request (for tests).
bool raiseEndSignal(int signal) noexcept;

} // namespace platform
