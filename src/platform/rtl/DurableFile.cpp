#include "platform/rtl/DurableFile.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Closes the descriptor and keeps the first error seen, so that a failed close never hides why
// the write failed.
class OwnedFd {
public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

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

// A new file with a name nobody else can have chosen, beside `target`. O_EXCL never opens what
// already lies there, a link included.
int createSibling(const QByteArray& target, QByteArray& name)
{
    const QByteArray folder = folderOf(target);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray base = slash < 0 ? target : target.mid(slash + 1);
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = folder + '/' + '.' + base + '.' +
               QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

    QByteArray temporary;
    OwnedFd fd(createSibling(target, temporary));
    if (fd.get() < 0)
        return errno;
    int error = 0;
    if (hadOld && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        error = errno;
    if (error == 0)
        error = writeAll(fd.get(), content.constData(), std::size_t(content.size()));
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    if (error == 0 && ::close(fd.release()) != 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return error;
    }
    return syncFolder(folderOf(target));
}

} // namespace platform
