/*
 * Whole-file open-file-description locks and device-and-inode checks, so a run deletes a file only
 * while its name still leads to that same file.
 */
#include "platform/rtl/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

int lockWholeFile(int fd, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    // l_start and l_len stay 0 from the zeroed struct, which with SEEK_SET covers the whole file
    // however far it grows.
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool stillNamed(int fd, const QByteArray& hostPath)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(hostPath.constData(), &named) == 0 && sameFile(opened, named);
}

int deleteIfStillNamed(const char* hostPath, const struct stat& file)
{
    struct stat named {};
    if (::lstat(hostPath, &named) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!sameFile(named, file))
        return 0;
    // A name that vanished between the lstat and the unlink counts as done.
    return ::unlink(hostPath) == 0 || errno == ENOENT ? 0 : errno;
}

} // namespace platform
