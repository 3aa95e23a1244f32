#pragma once

#include <QString>

namespace platform {

// The suite's settings hold Windows paths ("J:\Dados\ARQ2015\"). On POSIX every "\" becomes a
// separator; a drive letter such as "C:" stays in the text as it is.
QString toHostPath(const QString& suitePath);

// The same path with every level that is missing under its exact name replaced by an entry of its
// folder whose name differs only in case, so "JORB.INI", "jorb.ini" and "Jorb.ini" reach one file.
// A path that exists as given, or whose names match nothing, comes back unchanged.
QString resolveFileName(const QString& hostPath);

// Both of the above: the host file a suite path (or a host path) denotes.
inline QString hostFileName(const QString& path)
{
    return resolveFileName(toHostPath(path));
}

} // namespace platform
