#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// A scaled integer as the database keeps NUMERIC values and currency keeps its ten-thousandths:
// the number raw * 10^scale.

// All its decimals, with the user's decimal separator: raw -5 at scale -2 is "-0.05".
QString scaledText(std::int64_t raw, int scale);

// The double nearest the exact number: one rounding, however many digits `raw` has.
double scaledToDouble(std::int64_t raw, int scale);

// Up to `significantDigits` significant digits, no trailing zeros, an exponent only for very large
// or small values ("1E20", "1.5E-7"), with the user's decimal separator, as the platform shows
// floating-point values.
QString floatText(double value, int significantDigits);

} // namespace platform
