#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "support/JanelaGeracaoTeste.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using platform::Currency;

TEST(Currency, FromDoubleRoundsTheStoredBinaryValue)
{
    // The decimal text a value prints as does not decide: 0.02495 is stored as 0.024949999...
    // and rounds down, 0.00005 as 0.0000500000...02 and rounds up.
    const struct {
        double value;
        std::int64_t units;
    } cases[] = {
        {0.0, 0},
        {1.0, 10000},
        {1234.5678, 12345678},
        {0.02495, 249},
        {-0.02495, -249},
        {0.00005, 1},
        {-0.00005, -1},
        {0.00015, 1}, // 0.000149999...
        {0.00025, 3}, // 0.000250000...05
        {0.00004999, 0},
        {1234.565, 12345650},
        {0.12496, 1250},
        {1e-5, 0},
        {1.00005, 10001},
        {-1234.56785, -12345678}, // -1234.567849999...
        {0.1 + 0.2, 3000},
        {99999999.99995, 1000000000000},
        {1e-300, 0},
        {922337203685477.0, 9223372036854770000},
    };
    // Each case expects the value times 10,000, rounded: 1234.5678 gives 12345678, and 0.1 + 0.2,
    // stored just above 0.3, still gives 3000.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.value, 'g', 17).toStdString());
        EXPECT_EQ(Currency::fromDouble(c.value).tenThousandths(), c.units);
    }
}

TEST(Currency, FromDoubleTakesAnExactHalfToTheEvenUnit)
{
    // 1/32, 3/32 and 5/32 are exact doubles; times 10,000 they end in exactly one half.
    EXPECT_EQ(Currency::fromDouble(0.03125).tenThousandths(), 312);
    // -312.5 goes to -312, the even neighbour, not away from zero.
    EXPECT_EQ(Currency::fromDouble(-0.03125).tenThousandths(), -312);
    // 937.5 lies between 937 and 938, and 938 is the even one.
    EXPECT_EQ(Currency::fromDouble(0.09375).tenThousandths(), 938);
    EXPECT_EQ(Currency::fromDouble(0.15625).tenThousandths(), 1562);
}

TEST(Currency, FromDoubleRefusesWhatDoesNotFit)
{
    // 1e16 would be 1e20 units, far past the int64 maximum of about 9.22e18.
    EXPECT_THROW(Currency::fromDouble(1e16), platform::EConvertError);
    EXPECT_THROW(Currency::fromDouble(-1e16), platform::EConvertError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()), platform::EConvertError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), platform::EConvertError);
}

// fromScaled(raw, scale) is raw times 10^scale, so the units are raw times 10^(scale + 4): 12345
// at -2 is 123.45, or 1234500 units; 123455 at -5 is 12345.5 units and rounds to 12346.
TEST(Currency, FromScaledConvertsDatabaseIntegersExactly)
{
    const struct {
        std::int64_t raw;
        int scale;
        std::int64_t units;
    } cases[] = {
        {12345, -2, 1234500},
        {-12345, -2, -1234500},
        {7, 0, 70000},
        {123456789, -4, 123456789},
        // Values a double cannot hold exactly still convert to the last unit.
        {92233720368547758, -2, 9223372036854775800},
        {123456789012345678, -4, 123456789012345678},
        // Below four decimals: halves away from zero.
        {123455, -5, 12346},
        {-123455, -5, -12346},
        {123454, -5, 12345},
        {-123454, -5, -12345},
        {1234549999, -9, 12345},
        {1234550000, -9, 12346},
        {5, -5, 1},
        {-5, -5, -1},
        {4, -5, 0},
        {std::numeric_limits<std::int64_t>::max(), -18, 92234},
        {std::numeric_limits<std::int64_t>::min(), -18, -92234},
        {std::numeric_limits<std::int64_t>::max(), -23, 1},
        {std::numeric_limits<std::int64_t>::max(), -30, 0},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << "E" << c.scale);
        // The int64 maximum at -18 is 92233.72 units and rounds to 92234; at -23 it is 0.92 units
        // and rounds to 1; at -30 it rounds to 0.
        EXPECT_EQ(Currency::fromScaled(c.raw, c.scale).tenThousandths(), c.units);
    }
}

TEST(Currency, FromScaledRefusesWhatDoesNotFit)
{
    // Held while the messages are built; the expected fromScaled text uses a decimal comma.
    testing_support::FormatoBrasileiro formato;
    try {
        // 10^17 at -2 is 10^15, or 10^19 units, just over the int64 maximum.
        Currency::fromScaled(100000000000000000, -2);
        ADD_FAILURE() << "no error";
    } catch (const platform::EConvertError& e) {
        // As the amount reads, not as the database keeps it.
        EXPECT_EQ(e.message(), QStringLiteral("1000000000000000,00 is not a valid currency value"));
    }
    try {
        Currency::fromDouble(-1e16);
        ADD_FAILURE() << "no error";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("-1E16 is not a valid currency value"));
    }
    // The maximum at scale 0 would need 10,000 times itself in units; 10^16 at -1 is 10^15, the
    // same 10^19 units as above.
    EXPECT_THROW(Currency::fromScaled(std::numeric_limits<std::int64_t>::max(), 0), platform::EConvertError);
    EXPECT_THROW(Currency::fromScaled(10000000000000000, -1), platform::EConvertError);
}

TEST(Currency, ConvertsBackToTheDoubleNearestTheAmount)
{
    // The literals are the doubles nearest the decimal amounts; the first four are off when the
    // count of units is rounded to a double before the division.
    const struct {
        std::int64_t units;
        double value;
    } cases[] = {
        {351843720888320100, 35184372088832.01},
        {361340591010524400, 36134059101052.44},
        {703687441776637500, 70368744177663.75},
        {-7218142241093984600, -721814224109398.46},
        {9223372036854775807, 922337203685477.5807},
        {std::numeric_limits<std::int64_t>::min(), -922337203685477.5808},
        {-12345, -1.2345},
        {1, 0.0001},
        {0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units);
        EXPECT_EQ(Currency::fromTenThousandths(c.units).toDouble(), c.value);
    }
    EXPECT_EQ(Currency::fromScaled(-12345, -2).toDouble(), -123.45);
    // 1.5 converts exactly to 15000 units, so the two amounts compare equal.
    EXPECT_TRUE(Currency::fromDouble(1.5) == Currency::fromTenThousandths(15000));
}
