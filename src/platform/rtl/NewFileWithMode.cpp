#include "platform/rtl/NewFileWithMode.h"

#include "platform/rtl/HostPathParts.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// What open(O_TMPFILE) fails with where the kernel or the file system cannot make a file without
// a name.
bool noUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// What a rename refuses RENAME_NOREPLACE with where the file system cannot promise it.
bool noExclusiveRename(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

int closedWithError(int fd, int error)
{
    ::close(fd);
    errno = error;
    return -1;
}

// A file system without modes (FAT, say) keeps its own, and the file is still what it is: the
// mode is given as well as it can be, as a file created with it would have it.
void giveMode(int fd, mode_t mode)
{
    (void)::fchmod(fd, mode);
}

} // namespace

int createNewFileWithMode(const QByteArray& hostPath, mode_t mode)
{
    // Closed to everyone until it has the mode, which, unlike a creation's, no umask narrows.
    const int fd = ::open(folderOfHostPath(hostPath).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return noUnnamedFiles(errno) ? createNewFileWithModeThroughTemporary(hostPath, mode) : -1;
    giveMode(fd, mode);
    // Linking by the descriptor itself (AT_EMPTY_PATH) takes a privilege; through /proc it does not.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, hostPath.constData(), AT_SYMLINK_FOLLOW) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    // No /proc, or a file system that cannot name such a file.
    if (error == ENOENT || error == EPERM || error == EOPNOTSUPP)
        return createNewFileWithModeThroughTemporary(hostPath, mode);
    errno = error;
    return -1;
}

int createNewFileWithModeThroughTemporary(const QByteArray& hostPath, mode_t mode)
{
    // A random suffix after the whole name: nobody's file, and nothing another run would take
    // for its own.
    QByteArray temporary = hostPath + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    giveMode(fd, mode);
    int error = 0;
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, hostPath.constData(), RENAME_NOREPLACE) == 0)
        return fd;
    error = errno;
    if (noExclusiveRename(error)) {
        // Neither takes the place of a file at the name; until the temporary name goes, the
        // file shows there with two names.
        error = ::link(temporary.constData(), hostPath.constData()) == 0 ? 0 : errno;
    }
    ::unlink(temporary.constData());
    return error == 0 ? fd : closedWithError(fd, error);
}

} // namespace platform
