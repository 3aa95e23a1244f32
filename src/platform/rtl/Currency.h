#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// A fixed-point amount with four decimals: a signed count of ten-thousandths. NUMERIC columns
// convert exactly from their scaled integers; floating-point values round by their binary value.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromTenThousandths(std::int64_t units) { return Currency(units); }
    // Rounds the binary value times 10,000, taken in extended precision, to the nearest unit; a
    // product exactly on a half goes to the even unit.
    static Currency fromDouble(double value);
    // A scaled integer as it comes from the database: value = raw * 10^scale (scale <= 0).
    static Currency fromScaled(std::int64_t raw, int scale);

    constexpr std::int64_t tenThousandths() const { return units_; }
    // The double nearest the amount.
    double toDouble() const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.units_ == b.units_; }

private:
    constexpr explicit Currency(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

} // namespace platform
