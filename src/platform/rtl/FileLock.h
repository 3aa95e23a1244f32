#pragma once

#include <QByteArray>
#include <sys/stat.h>

namespace platform {

// An open-file-description lock on the whole file at `fd`: it belongs to this open of the file,
// not to the process, so a second open in the same process is refused like another process; it
// goes with the last close and with the process. `type` is F_RDLCK or F_WRLCK; `wait` waits for
// a holder to let go. 0, or the system's error number (EAGAIN or EACCES: someone else holds it).
int lockWholeFile(int fd, short type, bool wait);

bool sameFile(const struct stat& one, const struct stat& other);

// Whether `hostPath` (a link there not followed) still names the file open at `fd`: a rival may
// have removed or replaced it between the open and a lock taken on it.
bool stillNamed(int fd, const QByteArray& hostPath);

// Deletes `hostPath` only while it names `file` (a link there not followed): a run that ends must
// not delete a file of the same name that another run made after someone removed its own. 0 (also
// when the name is gone or names another file by now), or the system's error number.
int deleteIfStillNamed(const char* hostPath, const struct stat& file);

} // namespace platform
