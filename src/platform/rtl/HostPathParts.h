#pragma once

#include <QByteArray>

namespace platform {

// The folder of a host path, "." when the path has none and "/" for a name at the root.
QByteArray folderOfHostPath(const QByteArray& hostPath);
// The last part of a host path: the name within its folder.
QByteArray nameInFolder(const QByteArray& hostPath);

} // namespace platform
