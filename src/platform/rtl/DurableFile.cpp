#include "platform/rtl/DurableFile.h"

#include "platform/rtl/OwnedFd.h"
#include "platform/rtl/TemporarySibling.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The folder part of a host path, "." when the path has none.
QByteArray folderOf(const QByteArray& hostPath)
{
    const qsizetype slash = hostPath.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return hostPath.left(slash);
}

// A link at the settings file's name is the user's choice of where the file lives: its target is
// what gets replaced.
QByteArray resolvedTarget(const QByteArray& hostPath)
{
    struct stat entry {};
    if (::lstat(hostPath.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
        return hostPath;
    char target[PATH_MAX];
    if (::realpath(hostPath.constData(), target) == nullptr)
        return hostPath;
    return QByteArray(target);
}

QByteArray baseNameOf(const QByteArray& hostPath)
{
    return hostPath.mid(hostPath.lastIndexOf('/') + 1);
}

// The replaced file is the owner's: another account's file written by the superuser stays that
// account's, or that account could no longer write it. False when the system refuses (only the
// superuser gives a file to another account, or to a group it is not in).
bool takeOwnerAndMode(int fd, const struct stat& old)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Readable too where the account may read it, so that the C library can take the space itself on
// a file system that cannot.
int openToRewrite(const QByteArray& target)
{
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(target.constData(), O_RDWR | flags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::open(target.constData(), O_WRONLY | flags);
}

// Without a new file beside it the old one is rewritten. The space is taken first, so that a full
// disk fails before a byte changes; only a kill in the middle can leave it part old, part new.
int rewriteInPlace(int fd, const QByteArray& content, off_t oldSize)
{
    const auto size = off_t(content.size());
    if (size > 0) {
        if (const int error = ::posix_fallocate(fd, 0, size);
            error == ENOSPC || error == EDQUOT || error == EFBIG) {
            // Zeros the C library wrote past the old end are cut off again; the old content is whole.
            [[maybe_unused]] const int cut = ::ftruncate(fd, oldSize);
            return error;
        }
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = writeAll(fd, content.constData(), std::size_t(content.size())); error != 0)
        return error;
    if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

} // namespace

int writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

int syncFolder(const QByteArray& hostFolder)
{
    const int fd =
        ::open(hostFolder.isEmpty() ? "." : hostFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

int replaceFileContent(const QByteArray& hostPath, const QByteArray& content)
{
    const QByteArray target = resolvedTarget(hostPath);
    struct stat old {};
    const bool hadOld = ::stat(target.constData(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
        return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    // Opened for writing, the file says whether this account may change it; a rename alone would
    // replace even a file its owner made read-only. The descriptor serves a rewrite in place.
    OwnedFd oldFile(hadOld ? openToRewrite(target) : -1);
    if (hadOld && (oldFile.get() < 0 || ::fstat(oldFile.get(), &old) != 0))
        return errno;

    const QByteArray folder = folderOf(target);
    const QByteArray baseName = baseNameOf(target);
    removeAbandonedTemporaries(folder, baseName);
    // A rename would leave the old content under the file's other names.
    if (hadOld && old.st_nlink > 1)
        return rewriteInPlace(oldFile.get(), content, old.st_size);

    TemporarySibling temporary(folder, baseName);
    if (temporary.fd() < 0) {
        // A folder the account may not write, with a file it may write, is a set-up of its own:
        // the entries may change, the folder may not.
        return hadOld ? rewriteInPlace(oldFile.get(), content, old.st_size) : temporary.error();
    }
    if (hadOld && !takeOwnerAndMode(temporary.fd(), old))
        return rewriteInPlace(oldFile.get(), content, old.st_size);
    int error = writeAll(temporary.fd(), content.constData(), std::size_t(content.size()));
    // The sync reports what a later close could (a network share's deferred write error).
    if (error == 0 && ::fsync(temporary.fd()) != 0)
        error = errno;
    if (error == 0)
        error = temporary.renameTo(target);
    if (error != 0)
        return error;
    return syncFolder(folder);
}

} // namespace platform
