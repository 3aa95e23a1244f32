#include "platform/rtl/Currency.h"

#include "platform/rtl/Exceptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace platform {

namespace {

using Wide = __int128;

constexpr std::int64_t kUnitsPerOne = 10000;

[[noreturn]] void raiseOutOfRange(const QString& what)
{
    throw EConvertError(QStringLiteral("%1 is not a valid currency value").arg(what));
}

Currency checkedUnits(Wide units, const QString& what)
{
    if (units > Wide(std::numeric_limits<std::int64_t>::max()) ||
        units < Wide(std::numeric_limits<std::int64_t>::min()))
        raiseOutOfRange(what);
    return Currency::fromTenThousandths(std::int64_t(units));
}

// Rounds the shortest decimal text that reads back as the value, so that a double printed as
// "1.00005" rounds up as the user expects although its binary value lies just below the half.
Currency roundShortestDecimal(double value)
{
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific);
    if (error != std::errc())
        raiseOutOfRange(QString::number(value));
    *end = '\0';

    // "d.ddddde±xx": collect the digits and the decimal exponent of the last one.
    bool negative = false;
    const char* p = text;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    char digits[32];
    int digitCount = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[digitCount++] = *p;
    const int exponent = std::atoi(p + 1);
    // value = digits * 10^(exponent - (digitCount - 1)); units = value * 10^4.
    const int unitsExponent = exponent - (digitCount - 1) + 4;

    Wide units = 0;
    if (unitsExponent >= 0) {
        for (int i = 0; i < digitCount; ++i)
            units = units * 10 + (digits[i] - '0');
        for (int i = 0; i < unitsExponent; ++i)
            units *= 10;
    } else {
        const int kept = digitCount + unitsExponent; // digits left of the units point
        for (int i = 0; i < kept; ++i)
            units = units * 10 + (digits[i] - '0');
        if (kept >= 0 && kept < digitCount && digits[kept] >= '5')
            ++units; // the first dropped digit decides; an exact half goes away from zero
    }
    return checkedUnits(negative ? -units : units, QString::number(value, 'g', 17));
}

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.5808)
        raiseOutOfRange(QString::number(value, 'g', 17));

    const double scaled = value * double(kUnitsPerOne);
    const double whole = std::trunc(scaled);
    const double fraction = std::fabs(scaled - whole);
    // Far from a half the binary product decides alone; near one only the decimal digits can.
    if (std::fabs(fraction - 0.5) > 1e-6 && std::fabs(scaled) < 1e15)
        return checkedUnits(Wide(std::llround(scaled)), QString::number(value, 'g', 17));
    return roundShortestDecimal(value);
}

Currency Currency::fromScaled(std::int64_t raw, int scale)
{
    const auto what = [&] { return QStringLiteral("%1E%2").arg(raw).arg(scale); };
    const int shift = scale + 4;
    if (shift >= 0) {
        if (shift > 18)
            return raw == 0 ? Currency()
                            : checkedUnits(Wide(std::numeric_limits<std::int64_t>::max()) + 1, what());
        Wide factor = 1;
        for (int i = 0; i < shift; ++i)
            factor *= 10;
        return checkedUnits(Wide(raw) * factor, what());
    }
    const int drop = -shift;
    if (drop > 19)
        return Currency(); // even the largest raw value is far below half a unit
    Wide divisor = 1;
    for (int i = 0; i < drop; ++i)
        divisor *= 10;
    const Wide value = raw;
    const Wide magnitude = value < 0 ? -value : value;
    Wide units = magnitude / divisor;
    if ((magnitude % divisor) * 2 >= divisor)
        ++units;
    return checkedUnits(value < 0 ? -units : units, what());
}

} // namespace platform
