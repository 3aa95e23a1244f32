#include "platform/rtl/LockedFile.h"

#include "platform/rtl/DurableFile.h"
#include "platform/rtl/ExtendedAttributes.h"
#include "platform/rtl/FileLock.h"
#include "platform/rtl/HostPathParts.h"
#include "platform/rtl/LinkTarget.h"
#include "platform/rtl/TemporarySibling.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

// Each time the file turns out replaced, a rival finished a write, so waiting on goes somewhere;
// the writer that just let go often takes the lock again first, though, so a burst of writes may
// keep one waiting a while. Writers that never stop are given up on, and so is a holder that
// never lets go: any account that may read the file may hold a read lock on it, and a rival may
// be stopped or hung on a share. Declared for the tests in support/EsperaPelaTrava.h.
std::chrono::milliseconds longestWaitForALockedFile = std::chrono::seconds(10);

struct LockedFile::Opened {
    QByteArray path;
    int error = 0;
    OwnedFd fd{-1};
    bool made = false;
};

namespace {

// A rival holds the lock for a write's read, sync and rename: a few milliseconds, more on a slow
// disk. The pauses grow so that a long wait costs little, and stay short so that a waiter is
// there soon after a let-go.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{8};
constexpr int kOpenFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int notRegularError(const struct stat& file)
{
    return S_ISDIR(file.st_mode) ? EISDIR : EINVAL;
}

// Opened for writing, so that the lock can be taken and the open says whether this account may
// change the file. Looked at first, so that nothing but a regular file is ever opened (a device
// may act on an open).
int openOrMake(const QByteArray& path, bool& made)
{
    made = false;
    struct stat named {};
    if (::stat(path.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
        errno = notRegularError(named);
        return -1;
    }
    const int fd = ::open(path.constData(), kOpenFlags);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    const int madeFd = ::open(path.constData(), kOpenFlags | O_CREAT | O_EXCL, 0666);
    made = madeFd >= 0;
    return madeFd;
}

// The file's owner and group, its ACL and other extended attributes, and its mode last, so that
// the file opens to nobody else before it is as the old one: only the superuser gives a file to
// another account (or a group it is not in), and the file made private stays so meanwhile. On a
// file with an ACL the mode's group bits are the ACL's mask: set first, they would give the owning
// group (and the users a folder's default ACL names) the mask's rights until the ACL arrives, and
// whoever opened the file in that moment would keep it open after the rename. The ACL sets the
// permission bits as the old file has them; the mode then adds what only it holds (set-user,
// set-group and sticky bits, which a change of owner or an ACL set by someone outside the group
// clears). False when the system refuses any of them.
bool takeWhatTheOldFileHas(int fd, int oldFd, const struct stat& old)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return copyExtendedAttributes(oldFd, fd) == 0 && ::fchmod(fd, old.st_mode & 07777) == 0;
}

int writeAt(int fd, off_t offset, const char* data, std::size_t size)
{
    return ::lseek(fd, offset, SEEK_SET) == offset ? writeAll(fd, data, size) : errno;
}

// Without a new file beside it the old one is rewritten. Whatever lies past the old end is
// written first, as the space the disk gives: a file system that cannot reserve space, or a
// descriptor the C library cannot reserve it through (write-only), gives it this way too, and
// no old byte needs to be read. A full disk then fails before an old byte changes, and what part
// of the new end went in is cut off again. Only a kill in the middle leaves it part old, part new.
int rewriteInPlace(int fd, const QByteArray& content, off_t oldSize)
{
    const auto size = off_t(content.size());
    if (size > oldSize) {
        if (const int error =
                writeAt(fd, oldSize, content.constData() + oldSize, std::size_t(size - oldSize));
            error != 0) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, oldSize);
            return error;
        }
    }
    if (const int error = writeAt(fd, 0, content.constData(), std::size_t(std::min(size, oldSize)));
        error != 0)
        return error;
    if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// The system's own wait for a lock has no end, whoever holds it: the lock is asked for without
// waiting, again after each pause, until `giveUp`. 0, EAGAIN when it was held all along, or
// another error number.
int lockBefore(int fd, std::chrono::steady_clock::time_point giveUp)
{
    auto pause = kFirstPause;
    for (;;) {
        const int error = lockWholeFile(fd, F_WRLCK, false);
        if (error != EAGAIN && error != EACCES)
            return error;
        const auto now = std::chrono::steady_clock::now();
        if (now >= giveUp)
            return EAGAIN;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, giveUp - now));
        pause = std::min(pause * 2, kLongestPause);
    }
}

// Why the file open at `fd` cannot be the one written; 0 when it can.
int unfitToWrite(int fd)
{
    struct stat file {};
    if (::fstat(fd, &file) != 0)
        return errno;
    return S_ISREG(file.st_mode) ? 0 : notRegularError(file);
}

} // namespace

LockedFile::Opened LockedFile::openLocked(const QByteArray& hostPath)
{
    Opened opened;
    const auto giveUp = std::chrono::steady_clock::now() + longestWaitForALockedFile;
    while (std::chrono::steady_clock::now() < giveUp) {
        opened.error = followLinks(hostPath, opened.path);
        if (opened.error != 0)
            return opened;
        const int opening = openOrMake(opened.path, opened.made);
        const int openError = errno;
        OwnedFd fd(opening);
        if (opening < 0) {
            opened.error = openError;
            // A rival made the file, or a link, between the look and the open: looked at again.
            if (opened.error == EEXIST || opened.error == ELOOP)
                continue;
            return opened;
        }
        if ((opened.error = unfitToWrite(fd.get())) != 0)
            return opened;
        // A file system without locks (ENOLCK, EINVAL) is written as before there were any.
        const int locked = lockBefore(fd.get(), giveUp);
        if (locked != 0 && locked != ENOLCK && locked != EINVAL) {
            opened.error = locked;
            return opened;
        }
        if (stillNamed(fd.get(), opened.path)) {
            opened.fd = std::move(fd);
            return opened;
        }
        // Replaced or removed by the writer that held the lock: the file named now is the one.
        opened.made = false;
    }
    opened.error = EAGAIN;
    return opened;
}

LockedFile::LockedFile(const QByteArray& hostPath) : LockedFile(openLocked(hostPath)) {}

LockedFile::LockedFile(Opened opened)
    : path_(opened.path), error_(opened.error), fd_(std::move(opened.fd)), made_(opened.made)
{
}

LockedFile::~LockedFile()
{
    if (made_ && !replaced_ && fd_.get() >= 0 && stillNamed(fd_.get(), path_))
        ::unlink(path_.constData());
}

int LockedFile::replaceContent(const QByteArray& content)
{
    if (fd_.get() < 0)
        return error_;
    const int error = replace(content);
    replaced_ = replaced_ || error == 0;
    return error;
}

int LockedFile::replace(const QByteArray& content)
{
    const int fd = fd_.get();
    struct stat old {};
    if (::fstat(fd, &old) != 0)
        return errno;
    const QByteArray folder = folderOfHostPath(path_);
    const QByteArray baseName = nameInFolder(path_);
    removeAbandonedTemporaries(folder, baseName);
    // A rename would leave the old content under the file's other names.
    if (old.st_nlink > 1)
        return rewriteInPlace(fd, content, old.st_size);

    TemporarySibling temporary(folder, baseName);
    // A folder the account may not write, with a file it may write, is a set-up of its own: the
    // entries may change, the folder may not.
    if (temporary.fd() < 0 || !takeWhatTheOldFileHas(temporary.fd(), fd, old))
        return rewriteInPlace(fd, content, old.st_size);
    int error = writeAll(temporary.fd(), content.constData(), std::size_t(content.size()));
    // The sync reports what a later close could (a network share's deferred write error).
    if (error == 0 && ::fsync(temporary.fd()) != 0)
        error = errno;
    if (error == 0)
        error = temporary.renameTo(path_);
    if (error != 0)
        return error;
    return syncFolder(folder);
}

} // namespace platform
