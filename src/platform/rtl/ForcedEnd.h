#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <mutex>

namespace platform {

// An end signal ends the program within seconds, whatever holds it up: a query that waits on a
// server that no longer answers, a start-up blocked inside the database client, an engine whose
// teardown does not return. When the program has not ended on its own a short while after the
// signal, forceEnd() ends it: the file being written is deleted, the end line is written once, and
// the process leaves at once with 128 + the signal.
//
// What a forced end reads (the file being written, what the end line tells) is shared with the
// thread that does the work. Whoever changes it holds the end state's lock, and holds it only
// across file-system calls and memory, never across a query or a box; a forced end holds it until
// the process is gone, so nothing touches a file or that state once it has begun.
using EndStateLock = std::unique_lock<std::recursive_timed_mutex>;
EndStateLock holdEndState();

// The temporary file being written (a host path), which may be cut: deleted by a forced end and by
// exit(). Set with the lock held across the file's creation, cleared with it held across its
// rename or deletion.
void setFileBeingWritten(const QByteArray& hostPath);
void clearFileBeingWritten();

// The line on standard error that tells how the program ended on `signal`; the program sets it.
// It is called in whichever thread ends the program, with the end state's lock held when
// `stateKnown`; without it (a file operation that never returned holds the lock) the line must not
// read what the lock guards.
using EndNotice = std::function<QString(int signal, bool stateKnown)>;
void setEndNotice(EndNotice notice);
// Writes the end line for `signal` the first time only: the program's own end and a forced end
// never both write it.
void writeEndNotice(int signal);

// Deletes the file being written, writes the end line (once) and leaves with 128 + `signal`.
[[noreturn]] void forceEnd(int signal) noexcept;

} // namespace platform
