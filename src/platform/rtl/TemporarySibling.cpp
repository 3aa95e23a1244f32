#include "platform/rtl/TemporarySibling.h"

#include "platform/rtl/FileLock.h"
#include "platform/rtl/OwnedFd.h"

#include <QList>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kSuffix[] = ".tmp";
constexpr qsizetype kSuffixSize = sizeof kSuffix - 1;
constexpr qsizetype kHexDigits = 16;

QByteArray prefixOf(const QByteArray& baseName)
{
    return '.' + baseName + ".tavro~";
}

QByteArray randomDigits()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(kHexDigits, '0');
}

// Exactly the names this class makes for `baseName`, so that nothing else in the folder is touched.
bool isTemporaryOf(const QByteArray& entry, const QByteArray& baseName)
{
    const QByteArray prefix = prefixOf(baseName);
    if (entry.size() != prefix.size() + kHexDigits + kSuffixSize || !entry.startsWith(prefix) ||
        !entry.endsWith(kSuffix))
        return false;
    const QByteArray digits = entry.mid(prefix.size(), kHexDigits);
    for (const char c : digits) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QList<QByteArray> temporariesIn(const QByteArray& hostFolder, const QByteArray& baseName)
{
    QList<QByteArray> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(hostFolder.constData()), &::closedir);
    if (!folder)
        return names;
    while (const dirent* entry = ::readdir(folder.get())) {
        const QByteArray name(entry->d_name);
        if (isTemporaryOf(name, baseName))
            names.append(name);
    }
    return names;
}

void removeIfAbandoned(const QByteArray& path)
{
    const OwnedFd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    // Locked, the file cannot be taken by a writer that has just made it: that writer waits for
    // the lock and then sees that its file lost its name. The name is checked to still be this
    // file, so that only what was proved abandoned is removed.
    if (fd.get() >= 0 && ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
        lockWholeFile(fd.get(), F_RDLCK, false) == 0 && stillNamed(fd.get(), path))
        ::unlink(path.constData());
}

} // namespace

TemporarySibling::TemporarySibling(const QByteArray& hostFolder, const QByteArray& baseName)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        path_ = hostFolder + '/' + prefixOf(baseName) + randomDigits() + kSuffix;
        // O_EXCL never opens what already lies at the name, a link included. The mask can only
        // narrow 0600, so nobody else can open the file in the moment it exists.
        const int fd = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error_ = errno;
            if (error_ == EEXIST)
                continue;
            return;
        }
        // Without locks on this file system nobody can prove the file abandoned: it is written
        // unlocked and never removed by another writer.
        lockWholeFile(fd, F_WRLCK, true);
        struct stat created {};
        if (::fstat(fd, &created) == 0 && created.st_nlink > 0) {
            fd_ = fd;
            error_ = 0;
            return;
        }
        // Removed as abandoned between its creation and the lock.
        error_ = ENOENT;
        ::close(fd);
    }
}

TemporarySibling::~TemporarySibling()
{
    if (fd_ < 0)
        return;
    if (!renamed_)
        ::unlink(path_.constData());
    ::close(fd_);
}

int TemporarySibling::renameTo(const QByteArray& hostTarget)
{
    // Still open, so still locked: no other writer takes it for abandoned before it has its name.
    if (::rename(path_.constData(), hostTarget.constData()) != 0)
        return errno;
    renamed_ = true;
    return 0;
}

void removeAbandonedTemporaries(const QByteArray& hostFolder, const QByteArray& baseName)
{
    for (const QByteArray& name : temporariesIn(hostFolder, baseName))
        removeIfAbandoned(hostFolder + '/' + name);
}

} // namespace platform
