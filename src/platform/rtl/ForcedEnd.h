#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// An end signal ends the program within seconds, whatever holds it up: a query that waits on a
// server that no longer answers, a start-up blocked inside the database client, an engine whose
// teardown does not return, a standard error that nobody reads. When the program has not ended on
// its own a short while after the signal, forceEnd() ends it: the file being written and the lock
// files are deleted, the end line is written once, and the process leaves at once with 128 + the
// signal. Each of those steps has a deadline of its own: a file system that stops answering (a
// network share gone silent) keeps its files, and a standard error that nobody reads loses the line.
//
// What a forced end reads (the file being written, what the end line tells) is shared with the
// thread that does the work. It changes only inside changeEndState(), which holds the end state's
// lock across file-system calls and memory, never across a query, a box or a write to standard
// error; a forced end holds it until the process is gone, so nothing touches a file or that state
// once it has begun.

// What a change of the end state may do besides changing the caller's own state: it exists only
// while the lock is held.
class EndStateChange {
public:
    // The temporary file being written (a host path), which may be cut: deleted by a forced end and
    // by exit(). Set in the change that creates the file.
    void setFileBeingWritten(const QByteArray& hostPath);
    // In the change that renames the file or hands its name over: it is no longer the end's to delete.
    void clearFileBeingWritten();
    // Deletes `hostPath`, the file being written or one that was, which is then no longer the
    // end's to delete. When it cannot be deleted, or once an end is requested its deletion does not
    // return within the end's half second (a share that stopped answering: ETIMEDOUT), the end line
    // names it as left. 0 (also when it was gone already), or the system's error number.
    int deleteFile(const QByteArray& hostPath);

    // A lock file the program holds (a host path, open at `fd`): a forced end and exit() delete it
    // as its holder would, so that no end leaves it behind. Added in the change that follows the
    // lock's taking.
    void addLockFile(const QByteArray& hostPath, int fd);
    // Deletes it while the lock is still held, and forgets it. Every end deletes the name only
    // while it is still this file: someone may have removed it, and another run made a new one
    // there. Given up on as deleteFile gives up. 0 (also when it was gone already), or the
    // system's error number.
    int deleteLockFile(const QByteArray& hostPath, int fd);

private:
    friend void changeEndState(const std::function<void(EndStateChange&)>& change);
    EndStateChange() = default;
};

// Runs `change` with the end state's lock held, for what must change together with a file's
// creation, rename or deletion. The lock is not recursive: `change` calls nothing else of this
// header. An exception `change` throws leaves it with the lock released.
void changeEndState(const std::function<void(EndStateChange&)>& change);

// What the end line may tell besides the signal.
struct EndFacts {
    int signal = 0;
    // False when a file operation that never returned holds the end state's lock: the line must
    // not read what changes under it.
    bool stateKnown = true;
    // The file being written that could not be deleted (a host path), empty when there is none.
    QByteArray fileLeft;
};
// The line on standard error that tells how the program ended; the program sets it. It is called
// once, in whichever thread ends the program, with the end state's lock held when
// `stateKnown`, so it may read what the changes change (and must not call changeEndState).
using EndNotice = std::function<QString(const EndFacts& facts)>;
void setEndNotice(EndNotice notice);

// The status the program ends with: when an end signal came (the decision is taken here, once),
// its line is written, at most once whichever paths ask, and the status is 128 + the signal;
// `exitCode` otherwise. Whichever end writes the line, every end waits for that write, and for a
// short while only: until half a second after the line was claimed. An exit() that comes before
// the status is decided (the toolkit's, when the display goes away) after an end signal ends the
// program as the signal asked, with its line and status; one that comes after keeps the status
// decided here.
int endStatus(int exitCode);

// Deletes the file being written and the lock files, writes the end line (once) and leaves with
// 128 + `signal`, within a few seconds whatever holds the lock, the file system or standard error.
[[noreturn]] void forceEnd(int signal) noexcept;

} // namespace platform
