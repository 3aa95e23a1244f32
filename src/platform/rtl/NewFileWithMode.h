#pragma once

#include <QByteArray>
#include <sys/types.h>

namespace platform {

// Creates a new file at `hostPath`, open for reading and writing, that shows at its name already
// with `mode` whatever the umask: nobody who finds the name ever sees the file with another mode.
// It is made without a name and linked into place, which fails when anything lies at the name (a
// link there is not followed). The descriptor, or -1 with errno set as open(O_CREAT | O_EXCL)
// sets it: EEXIST when the name is taken, EACCES or EROFS when the folder cannot take the file.
int createNewFileWithMode(const QByteArray& hostPath, mode_t mode);

// The same through a temporary name in the folder, for file systems that cannot make a file
// without a name; createNewFileWithMode turns to it by itself. Open for tests.
int createNewFileWithModeThroughTemporary(const QByteArray& hostPath, mode_t mode);

} // namespace platform
