/*
 * Exception keeps its QString beside the runtime_error text, so message() returns it as given
 * rather than converted back from UTF-8.
 */
#include "platform/rtl/Exceptions.h"

namespace platform {

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

EAbort::EAbort() : Exception(QStringLiteral("Operation aborted")) {}

QString exceptionMessage(const std::exception& error)
{
    // Other exceptions' what() text is read as UTF-8.
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

} // namespace platform
