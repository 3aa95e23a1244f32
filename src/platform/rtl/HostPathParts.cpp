/*
 * Splits a host path at its last '/': the folder before it ("." when there is none, "/" at the
 * root), and the name after it.
 */
#include "platform/rtl/HostPathParts.h"

namespace platform {

QByteArray folderOfHostPath(const QByteArray& hostPath)
{
    const qsizetype slash = hostPath.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : hostPath.left(slash);
}

QByteArray nameInFolder(const QByteArray& hostPath)
{
    return hostPath.mid(hostPath.lastIndexOf('/') + 1);
}

} // namespace platform
