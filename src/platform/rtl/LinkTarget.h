#pragma once

#include <QByteArray>

namespace platform {

// Where the chain of symbolic links at `hostPath` ends: `hostPath` itself when no link lies there,
// or the last link's target, whether or not that exists yet (a share not mounted, a file not made
// yet). A relative target counts from its link's folder. 0, or ELOOP for a chain that never ends.
// What lies at the end, and whether it can be reached, is for whoever opens it to find out.
int followLinks(const QByteArray& hostPath, QByteArray& end);

} // namespace platform
