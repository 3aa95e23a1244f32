#pragma once

#include "platform/rtl/OwnedFd.h"

#include <QByteArray>

namespace platform {

// A file whose content one writer at a time reads, changes and replaces, so that no writer's
// change is lost to another's: while an object lives it holds the file's lock (an open file
// description lock, which goes with the process). Writers that replace the file by a rename
// leave the locked file without its name; one that was waiting for that lock sees it and takes
// the file that has the name now. Readers need no lock: the name always holds a whole file.
class LockedFile {
public:
    // Finds the file: a link at `hostPath` stays a link and its target is the file, however many
    // links lead to it, as long as each was made by this account or its folder's owner (see
    // followLinks: path() is then the untrusted link, error() EACCES). A file missing at the end is
    // made (empty, as any new file is made in its folder), so that it has a lock and the owner,
    // group and mode a new file takes. Waits for the lock for seconds at most: a holder that keeps
    // it longer, or rivals that keep replacing the file that long, are given up on (EAGAIN).
    // error() says why the file cannot be written: a file this account may not write among them,
    // for a rename alone would replace even a file its owner made read-only.
    explicit LockedFile(const QByteArray& hostPath);
    // An empty file made here and never replaced is removed again: it was never anyone's content.
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    int error() const { return error_; }
    // The file that is written: the end of the links at the name, or the name itself.
    const QByteArray& path() const { return path_; }

    // Replaces the whole content so that the old content stays complete until the new one is: the
    // bytes go to a new file beside it (see TemporarySibling), reach the disk, and take the file's
    // name by a rename; the folder is synced after. The new file takes the old one's owner and
    // group, access control list and other extended attributes, and mode last, before anyone else
    // may open it. Where no file can be made beside it (a folder the account may not write), where
    // the owner or the attributes cannot be kept, or where the file has other names (hard links),
    // the file is rewritten in place and synced instead: a full disk still leaves it whole, a kill
    // in the middle may not. 0, or the system's error number: the old file is then untouched,
    // except when only the folder's sync after the rename failed, or when a rewrite in place failed
    // after its space was taken (a disk error).
    int replaceContent(const QByteArray& content);

private:
    struct Opened;
    static Opened openLocked(const QByteArray& hostPath);
    explicit LockedFile(Opened opened);

    int replace(const QByteArray& content);

    QByteArray path_;
    int error_ = 0;
    OwnedFd fd_{-1};
    bool made_ = false;
    bool replaced_ = false;
};

} // namespace platform
