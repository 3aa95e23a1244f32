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

// Replaces the whole content of the file at `hostPath` so that the old content stays complete
// until the new one is: the bytes go to a new file beside it (never through a link planted at
// its name), reach the disk, and take the file's name by a rename; the folder is synced after.
// The new file keeps the old one's permission bits; a link at `hostPath` stays a link and its
// target is replaced. 0, or the system's error number: the old file is then untouched and the
// new one removed, except when only the folder's sync after the rename failed.
int replaceFileContent(const QByteArray& hostPath, const QByteArray& content);

} // namespace platform
