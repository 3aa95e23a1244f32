/*
 * Thin POSIX helpers that return 0 or errno instead of raising: one finishes a write through short
 * writes and EINTR, the other fsyncs a folder's entries.
 */
#include "platform/rtl/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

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
        // A short write, say 3 of 10 bytes, moves past those 3 and asks again for the remaining 7.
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

} // namespace platform
