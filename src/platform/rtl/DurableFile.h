#pragma once

#include <QByteArray>
#include <cstddef>

// Writes that survive a power cut: a file's new content reaches the disk before its name points
// at it, and the folder's own record of the names is written out after a rename or a delete.
namespace platform {

// Writes all `size` bytes to `fd`, going on after a partial write or an interruption until the
// system says why it cannot. 0, or the system's error number.
int writeAll(int fd, const char* data, std::size_t size);

// Writes the folder's entries (files created, renamed or deleted in it) to the disk. 0, or the
// system's error number. A file system that cannot sync a folder (EINVAL) counts as done: there
// is nothing more this program can do for it.
int syncFolder(const QByteArray& hostFolder);

} // namespace platform
