#pragma once

namespace platform {

// Gives the file open at `to` exactly the extended attributes of the file open at `from`: its
// access control list (system.posix_acl_access), security labels, users' own attributes; those
// only `to` has (an ACL it took from its folder's default) are removed. An ACL also sets the
// mode's permission bits (its owner, mask and others entries). 0, or the system's error number:
// an attribute this account may not read, set or remove, or a value the file system refuses.
int copyExtendedAttributes(int from, int to);

} // namespace platform
