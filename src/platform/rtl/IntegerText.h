#pragma once

#include <QString>

namespace platform {

// The platform's conversion of a text to an integer: blanks in front, an optional sign, decimal
// digits and nothing after them, within the result's range. Anything else raises EConvertError
// "''<text>'' is not a valid integer value" with the text as given.
int strToInt(const QString& text);
qint64 strToInt64(const QString& text);

} // namespace platform
