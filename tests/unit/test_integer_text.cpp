/*
 * Checks that strToInt and strToInt64 accept only leading spaces, at most one sign and ASCII
 * decimal digits whose value fits the target type, and reject everything else with EConvertError.
 * Each table row gives a text and what each conversion should return, or no value when it must
 * fail. The helper turns such a failure into an empty optional after checking its message.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntegerText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// Returns the converted value, or nullopt when the conversion throws EConvertError, whose message
// must quote the text between doubled single quotes. Any other exception is not caught and fails
// the test.
template <typename Conversion> std::optional<qint64> converted(Conversion conversion, const char* text)
{
    try {
        return conversion(QString::fromUtf8(text));
    } catch (const platform::EConvertError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("''%1'' is not a valid integer value").arg(QString::fromUtf8(text)));
        return std::nullopt;
    }
}

TEST(IntegerText, BlanksInFrontASignAndDigitsWithinTheRange)
{
    const struct {
        const char* text;
        // Empty when strToInt must fail: "2147483648" is one past the int maximum, so only the
        // 64-bit conversion accepts it.
        std::optional<qint64> asInt;
        std::optional<qint64> asInt64;
    } cases[] = {
        {"12", 12, 12},
        {"  12", 12, 12},
        {"+5", 5, 5},
        {"-5", -5, -5},
        {"007", 7, 7},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483648LL, -2147483648LL},
        {"2147483648", std::nullopt, 2147483648LL},
        {"-2147483649", std::nullopt, -2147483649LL},
        {"9223372036854775807", std::nullopt, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::nullopt, std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"12 ", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"- 5", std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt},
        {"\t5", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"١٢", std::nullopt, std::nullopt}, // digits of another script are not decimal digits here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(converted(platform::strToInt, c.text), c.asInt);
        EXPECT_EQ(converted(platform::strToInt64, c.text), c.asInt64);
    }
}

} // namespace
