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
// until the new one is: the bytes go to a new file beside it (see TemporarySibling), reach the
// disk, and take the file's name by a rename; the folder is synced after. A link at `hostPath`
// stays a link and its target is replaced; the new file keeps the old one's owner, group and
// permission bits. A file this account may not write is never replaced. Where no file can be made
// beside it (a folder the account may not write), where the owner cannot be kept, or where the
// file has other names (hard links), the file is rewritten in place and synced instead: a full
// disk still leaves it whole, a kill in the middle may not. 0, or the system's error number: the
// old file is then untouched, except when only the folder's sync after the rename failed, or when
// a rewrite in place failed after its space was taken (a disk error).
int replaceFileContent(const QByteArray& hostPath, const QByteArray& content);

} // namespace platform
