#include "platform/rtl/LinkTarget.h"

#include "platform/rtl/HostPathParts.h"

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

// A link is followed only when this account made it, the owner of the folder that holds it, or the
// superuser (an administrator who points a user's settings at a share): anyone else who may add
// names to the folder (one open to all, or to a group) could point it at a file of this account's,
// or at a place to make one, and have this account's write land there.
// The system's own rule trusts every link in a folder that is not both open to all and sticky; a
// data folder open to all without the sticky bit is a set-up of its own, so only the owners count.
int trustOf(const QByteArray& link, const struct stat& entry)
{
    if (entry.st_uid == ::geteuid() || entry.st_uid == 0)
        return 0;
    struct stat folder {};
    if (::stat(folderOfHostPath(link).constData(), &folder) != 0)
        return errno;
    return folder.st_uid == entry.st_uid ? 0 : EACCES;
}

} // namespace

int followLinks(const QByteArray& hostPath, QByteArray& end)
{
    end = hostPath;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat entry {};
        if (::lstat(end.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return 0;
        if (const int untrusted = trustOf(end, entry); untrusted != 0)
            return untrusted;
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
