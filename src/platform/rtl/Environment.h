#pragma once

#include <QString>

namespace platform {

// The value of an environment variable; the empty text when it is not set.
QString environmentVariable(const QString& name);

} // namespace platform
