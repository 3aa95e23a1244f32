/*
 * Reads an environment variable, passing its name in the local 8-bit encoding.
 */
#include "platform/rtl/Environment.h"

#include <QtGlobal>

namespace platform {

QString environmentVariable(const QString& name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

} // namespace platform
