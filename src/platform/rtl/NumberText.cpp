#include "platform/rtl/NumberText.h"

#include "platform/rtl/FormatSettings.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <system_error>

namespace platform {

namespace {

QString withDecimalSeparator(QString text)
{
    const QChar separator = formatSettings().decimalSeparator;
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

// Powers of ten a double holds exactly (10^22 is the last).
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLastExactPower = int(std::size(kExactPowersOfTen)) - 1;
// Every integer of magnitude below 2^53 is a double.
constexpr std::int64_t kExactIntegers = std::int64_t(1) << 53;

} // namespace

QString scaledText(std::int64_t raw, int scale)
{
    if (scale >= 0)
        return raw == 0 ? QStringLiteral("0") : QString::number(raw) + QString(scale, QLatin1Char('0'));
    const bool negative = raw < 0;
    // The magnitude as unsigned, so that the most negative value has one too.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    QString digits = QString::number(magnitude).rightJustified(-scale + 1, QLatin1Char('0'));
    digits.insert(digits.size() + scale, formatSettings().decimalSeparator);
    return negative ? QLatin1Char('-') + digits : digits;
}

double scaledToDouble(std::int64_t raw, int scale)
{
    // Both operands exact: the division or product is the one rounding.
    if (raw < kExactIntegers && raw > -kExactIntegers && scale <= 0 && -scale <= kLastExactPower)
        return double(raw) / kExactPowersOfTen[-scale];
    if (raw < kExactIntegers && raw > -kExactIntegers && scale > 0 && scale <= kLastExactPower)
        return double(raw) * kExactPowersOfTen[scale];
    // Turning `raw` into a double first would round it, and the division would round again: an
    // amount can then land a cent away. The decimal text converts with one correct rounding.
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%llde%d", static_cast<long long>(raw), scale);
    double value = 0.0;
    std::from_chars(text, text + length, value);
    return value;
}

QString floatText(double value, int significantDigits)
{
    QString text = QString::number(value, 'g', significantDigits);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        const QString mantissa = text.left(e);
        const int exponent = text.mid(e + 1).toInt();
        text = mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    return withDecimalSeparator(text);
}

} // namespace platform
