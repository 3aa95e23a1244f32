#include "platform/rtl/Currency.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"

#include <cmath>
#include <limits>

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

} // namespace

Currency Currency::fromDouble(double value)
{
    const auto what = [&] { return floatText(value, 15); };
    if (!std::isfinite(value))
        raiseOutOfRange(what());
    // The platform's conversion works on the binary value: the product in extended precision,
    // rounded to nearest with ties to even. A balance stored as 0.02495 (0.024949999...) is
    // therefore 0.0249, not 0.0250, and the files must say so.
    // A double's 53 bits times 10,000 (2^4 * 625, ten bits) fit the 64 of extended precision:
    // the product is exact and the rounding below is the only one.
    static_assert(std::numeric_limits<long double>::digits >= 64);
    const long double scaled = std::rintl(static_cast<long double>(value) * kUnitsPerOne);
    if (scaled >= 0x1p63L || scaled < -0x1p63L)
        raiseOutOfRange(what());
    return Currency::fromTenThousandths(static_cast<std::int64_t>(scaled));
}

Currency Currency::fromScaled(std::int64_t raw, int scale)
{
    // The database's usual amounts (four decimals or fewer, far below the limits) only multiply;
    // every record of the big files holds several, so they skip the checks below.
    constexpr std::int64_t kFactors[5] = {10000, 1000, 100, 10, 1}; // by decimals 0 to 4
    constexpr std::int64_t kSafe = std::int64_t(1) << 49;           // * 10000 stays below 2^63
    if (scale <= 0 && scale >= -4 && raw < kSafe && raw > -kSafe)
        return Currency(raw * kFactors[-scale]);
    const auto what = [&] { return scaledText(raw, scale); };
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

double Currency::toDouble() const
{
    return scaledToDouble(units_, -4);
}

} // namespace platform
