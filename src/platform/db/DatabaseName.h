#pragma once

#include <QString>

namespace platform::db {

// True when a database name goes to a server: "host:path" or "host/port:path". A path without a
// host opens the file in-process; a drive letter ("C:\...") is no host.
bool namesServer(const QString& database);

} // namespace platform::db
