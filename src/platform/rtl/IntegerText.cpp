/*
 * Parses decimal text for strToInt and strToInt64. The text may have leading spaces and one
 * optional sign, then only ASCII digits. Empty text, a bare sign, any other character or a value
 * outside the target type raises EConvertError quoting the text.
 */
#include "platform/rtl/IntegerText.h"

#include "platform/rtl/Exceptions.h"

#include <limits>

namespace platform {

namespace {

[[noreturn]] void raiseNotAnInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("''%1'' is not a valid integer value").arg(text));
}

qint64 convert(const QString& text, qint64 lowest, qint64 highest)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const bool negative = i < text.size() && text.at(i) == QLatin1Char('-');
    if (i < text.size() && (negative || text.at(i) == QLatin1Char('+')))
        ++i;
    if (i == text.size())
        raiseNotAnInteger(text);
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            raiseNotAnInteger(text);
        const int digit = ch - u'0';
        // Checks that value * 10 - digit stays at or above the qint64 minimum without computing
        // it. Division truncating toward zero gives the needed ceiling here.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            raiseNotAnInteger(text);
        value = value * 10 - digit;
    }
    // For int, "2147483648" reaches -2147483648, which is below -highest, so it raises;
    // "-2147483648" passes at lowest.
    if (!negative) {
        if (value < -highest)
            raiseNotAnInteger(text);
        return -value;
    }
    if (value < lowest)
        raiseNotAnInteger(text);
    return value;
}

} // namespace

int strToInt(const QString& text)
{
    return int(convert(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 strToInt64(const QString& text)
{
    return convert(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

} // namespace platform
