#pragma once

#include <QByteArray>

namespace platform {

// Where the chain of symbolic links at `hostPath` ends: `hostPath` itself when no link lies there,
// or the last link's target, whether or not that exists yet (a share not mounted, a file not made
// yet). A relative target counts from its link's folder. Only links this account made, or the
// owner of the folder that holds them, are followed: at another's, `end` is that link and the
// result EACCES. 0, ELOOP for a chain that never ends, or the system's error number. What lies at
// the end, and whether it can be reached, is for whoever opens it to find out.
int followLinks(const QByteArray& hostPath, QByteArray& end);

} // namespace platform
