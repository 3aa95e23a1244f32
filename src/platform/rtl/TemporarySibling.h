#pragma once

#include <QByteArray>

namespace platform {

// The new content of a file, written beside it under a hidden name until it takes the file's name
// by a rename: ".<name>.tavro~<16 hex digits>.tmp", a mark and a length of random digits no user
// would choose, so that nothing but this program's own temporaries is ever taken for one. It is
// made readable and writable by its maker alone: the content may be private, and others may see
// it only once it has the file's own owner, group and mode. While it is written its writer holds a
// lock on it, and the lock goes with the writer's process: one that nobody holds was left by a
// writer that was killed, and only such ones are removed by removeAbandonedTemporaries.
class TemporarySibling {
public:
    // Creates the file in `hostFolder`, named after `baseName`, never through a link planted at
    // its name. fd() is -1 and error() says why when it cannot be made.
    TemporarySibling(const QByteArray& hostFolder, const QByteArray& baseName);
    // Removes the file unless it took the target's name.
    ~TemporarySibling();
    TemporarySibling(const TemporarySibling&) = delete;
    TemporarySibling& operator=(const TemporarySibling&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }
    // Gives the file the name `hostTarget`. 0, or the system's error number.
    int renameTo(const QByteArray& hostTarget);

private:
    int fd_ = -1;
    int error_ = 0;
    QByteArray path_;
    bool renamed_ = false;
};

// Removes from `hostFolder` the temporaries named after `baseName` that no writer holds: those
// of writers that were killed. A temporary whose lock cannot be taken (held, or a file system
// without locks) or that this account cannot open is left alone.
void removeAbandonedTemporaries(const QByteArray& hostFolder, const QByteArray& baseName);

} // namespace platform
