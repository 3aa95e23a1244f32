#include "platform/rtl/LinkTarget.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// As many links as the system itself follows in one path before it gives up (ELOOP).
constexpr int kMostLinks = 40;

QByteArray targetOf(const QByteArray& link, const QByteArray& pointsTo)
{
    if (pointsTo.startsWith('/'))
        return pointsTo;
    const qsizetype slash = link.lastIndexOf('/');
    return slash < 0 ? pointsTo : link.left(slash + 1) + pointsTo;
}

} // namespace

int followLinks(const QByteArray& hostPath, QByteArray& end)
{
    end = hostPath;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat entry {};
        if (::lstat(end.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return 0;
        char pointsTo[PATH_MAX];
        const ssize_t size = ::readlink(end.constData(), pointsTo, sizeof pointsTo);
        // Replaced by a file between the two looks: that file is the end.
        if (size < 0)
            return errno == EINVAL ? 0 : errno;
        if (size == ssize_t(sizeof pointsTo))
            return ENAMETOOLONG;
        end = targetOf(end, QByteArray(pointsTo, size));
    }
    return ELOOP;
}

} // namespace platform
