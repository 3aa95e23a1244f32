#pragma once

namespace platform {

// The signal (SIGTERM, SIGINT, SIGHUP) that asked the program to end, or 0 while none did.
// Raised from a signal handler, read by whatever long work must stop at its next safe point
// (a run's next row, the wait for a query).
int endSignal() noexcept;
bool endRequested() noexcept;
// EAbort when an end signal came: long work calls it at its safe points and unwinds without a box.
void abortIfEndRequested();
// Async-signal-safe: only stores the number.
void raiseEndSignal(int signal) noexcept;

} // namespace platform
