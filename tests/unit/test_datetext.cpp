/*
 * Checks the date text routines against the process-wide format settings. formatShortDate writes a
 * date in shortDateFormat, with each '/' shown as dateSeparator. strToDate reads the day, month
 * and year in the format's order and throws EConvertError otherwise, and formatDateTime adds the
 * time of day. The fixture saves the settings before each test and puts them back after, and every
 * case sets the format and separator it needs.
 */
#include "platform/rtl/DateText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// Each test states the format it needs and leaves the process-wide settings as it found them.
class DateText : public ::testing::Test {
protected:
    void SetUp() override { saved_ = platform::formatSettings(); }
    void TearDown() override { platform::formatSettings() = saved_; }

    // Changes only the short date format and the separator; each case calls it before its check,
    // so no case inherits another's settings.
    static void use(const char* format, QChar separator)
    {
        platform::formatSettings().shortDateFormat = QString::fromLatin1(format);
        platform::formatSettings().dateSeparator = separator;
    }

private:
    platform::FormatSettings saved_;
};

} // namespace

TEST_F(DateText, FormatsInTheShortDateFormatWithTheProcessSeparator)
{
    const struct {
        const char* format;
        char separator;
        QDate date;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", '/', QDate(2015, 3, 5), "05/03/2015"},
        {"dd/mm/yyyy", '.', QDate(2015, 3, 5), "05.03.2015"},
        {"m/d/yyyy", '/', QDate(2015, 3, 5), "3/5/2015"},
        {"m/d/yyyy", '/', QDate(2015, 12, 25), "12/25/2015"},
        {"d/m/yy", '-', QDate(2009, 1, 7), "7-1-09"},
        {"yyyy/mm/dd", '-', QDate(2015, 3, 5), "2015-03-05"},
        {"DD/MM/YYYY", '/', QDate(987, 3, 5), "05/03/0987"},
        {"dd/mm/yyyy", '/', QDate(), "30/12/1899"},
    };
    // 'd' and 'm' print without padding and 'dd' and 'mm' with a leading zero; the letters count
    // in either case, 'yy' keeps the last two digits, and a null QDate prints as 30/12/1899.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " '" << c.separator << "' "
                                        << c.date.toString(Qt::ISODate).toStdString());
        use(c.format, QLatin1Char(c.separator));
        EXPECT_EQ(platform::formatShortDate(c.date), QString::fromLatin1(c.expected));
    }
}

TEST_F(DateText, ReadsDatesInTheOrderOfTheFormat)
{
    const struct {
        const char* format;
        char separator;
        const char* text;
        QDate expected;
    } cases[] = {
        {"dd/mm/yyyy", '/', "01/01/2015", QDate(2015, 1, 1)},
        {"dd/mm/yyyy", '/', "5/3/2015", QDate(2015, 3, 5)},
        {"dd/mm/yyyy", '/', " 05 / 03 / 2015 ", QDate(2015, 3, 5)},
        {"dd/mm/yyyy", '/', "05/03/2015/", QDate(2015, 3, 5)},
        {"dd/mm/yyyy", '/', "29/02/2016", QDate(2016, 2, 29)},
        {"dd/mm/yyyy", '/', "05/03/15", QDate(2015, 3, 5)},
        {"dd/mm/yyyy", '/', "05/03/49", QDate(2049, 3, 5)},
        {"dd/mm/yyyy", '/', "05/03/50", QDate(1950, 3, 5)},
        {"dd/mm/yyyy", '/', "05/03/0015", QDate(15, 3, 5)},
        {"dd/mm/yyyy", '.', "05.03.2015", QDate(2015, 3, 5)},
        {"m/d/yyyy", '/', "3/5/2015", QDate(2015, 3, 5)},
        {"yyyy/mm/dd", '-', "2015-03-05", QDate(2015, 3, 5)},
        {"dd/mm/yyyy", '/', "05/03", QDate(QDate::currentDate().year(), 3, 5)},
    };
    // Spaces around the parts, a trailing separator and single digits are accepted; year 49 reads
    // as 2049 and 50 as 1950, a four-digit 0015 stays year 15, and a missing year is the current
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " '" << c.text << "'");
        use(c.format, QLatin1Char(c.separator));
        EXPECT_EQ(platform::strToDate(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST_F(DateText, RefusesTextThatIsNotADateInTheFormat)
{
    use("dd/mm/yyyy", QLatin1Char('/'));
    const char* texts[] = {"",           "   ",         "01",         "01/",        "01/02/",
                           "32/01/2015", "29/02/2015",  "00/01/2015", "01/13/2015", "01/01/0000",
                           "01-01-2015", "01/01/2015x", "a1/01/2015", "01/01/20155"};
    // Refused: empty or incomplete text, a day or month out of range, 29 February of a non-leap
    // year, year 0, the wrong separator, and extra or non-digit characters; the message quotes the
    // text as given.
    for (const char* text : texts) {
        SCOPED_TRACE(testing::Message() << "'" << text << "'");
        try {
            platform::strToDate(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const platform::EConvertError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("'%1' is not a valid date").arg(QString::fromLatin1(text)));
        }
    }
}

TEST_F(DateText, ProgramDateTextsConvertOnlyUnderTheSlashSeparator)
{
    // The separator is '.', so a text written with slashes is refused even though the format
    // itself has '/'.
    use("dd/mm/yyyy", QLatin1Char('.'));
    EXPECT_THROW(platform::strToDate(QStringLiteral("01/01/2015")), platform::EConvertError);
    use("dd/mm/yyyy", QLatin1Char('/'));
    EXPECT_EQ(platform::strToDate(QStringLiteral("01/01/2015")), QDate(2015, 1, 1));
}

TEST_F(DateText, DateTimesShowTheTimeUnlessItIsMidnight)
{
    // The time follows after a space unless it is exactly midnight; one second past midnight is
    // already shown.
    use("dd/mm/yyyy", QLatin1Char('/'));
    EXPECT_EQ(platform::formatDateTime(QDateTime(QDate(2015, 3, 5), QTime(9, 7, 3))),
              QStringLiteral("05/03/2015 09:07:03"));
    EXPECT_EQ(platform::formatDateTime(QDateTime(QDate(2015, 3, 5), QTime(23, 59, 59))),
              QStringLiteral("05/03/2015 23:59:59"));
    EXPECT_EQ(platform::formatDateTime(QDateTime(QDate(2015, 3, 5), QTime(0, 0))),
              QStringLiteral("05/03/2015"));
    EXPECT_EQ(platform::formatDateTime(QDateTime(QDate(2015, 3, 5), QTime(0, 0, 1))),
              QStringLiteral("05/03/2015 00:00:01"));
}
