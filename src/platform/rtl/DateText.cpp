/*
 * Formats and parses short dates after the shared short date format and date separator.
 * formatShortDate walks the format in runs of one letter, printing day, month and year and turning
 * each '/' into the separator; an invalid date prints as 30 December 1899. strToDate scans two or
 * three numbers split by the separator, orders them by the format's first date letter and widens
 * two-digit years. It throws EConvertError when they make no valid date. formatDateTime adds the
 * time only when it is not midnight.
 */
#include "platform/rtl/DateText.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QTime>

namespace platform {

namespace {

// The day that stands in for any invalid QDate when formatting.
const QDate kZeroDate(1899, 12, 30);

QDate orZeroDate(const QDate& date)
{
    return date.isValid() ? date : kZeroDate;
}

void appendNumber(QString& out, int value, int minDigits)
{
    // rightJustified pads but never cuts: 7 with two digits gives "07", while 2024 stays "2024".
    out += QString::number(value).rightJustified(minDigits, QLatin1Char('0'));
}

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The order is that of the first date letter in the format, as the platform reads it.
DateOrder dateOrder(const QString& format)
{
    // For "yyyy-mm-dd" the first date letter is y, giving year first; a format with no d, m or y
    // falls back to month first.
    for (const QChar c : format) {
        switch (c.toLower().unicode()) {
        case u'd':
            return DateOrder::DayMonthYear;
        case u'm':
            return DateOrder::MonthDayYear;
        case u'y':
            return DateOrder::YearMonthDay;
        default:
            break;
        }
    }
    return DateOrder::MonthDayYear;
}

class DateScanner {
public:
    DateScanner(const QString& text, QChar separator) : text_(text), separator_(separator) {}

    bool number(int& value, int& digits)
    {
        skipBlanks();
        value = 0;
        digits = 0;
        // At most four ASCII digits make one number. In "1/2/12345" the fifth digit is left over,
        // so the check for the end of the text fails.
        while (pos_ < text_.size() && digits < 4 && text_[pos_].isDigit() && text_[pos_].unicode() < 128) {
            value = value * 10 + (text_[pos_].unicode() - u'0');
            ++digits;
            ++pos_;
        }
        return digits > 0;
    }

    bool separator()
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == separator_) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool atEnd()
    {
        skipBlanks();
        return pos_ == text_.size();
    }

private:
    void skipBlanks()
    {
        // Spaces are skipped only when the separator is not itself a space, or they would be eaten
        // before it could match.
        while (pos_ < text_.size() && text_[pos_] == QLatin1Char(' ') && separator_ != QLatin1Char(' '))
            ++pos_;
    }

    const QString& text_;
    QChar separator_;
    qsizetype pos_ = 0;
};

int windowedYear(int year, int digits)
{
    // "49" becomes 2049 and "50" becomes 1950; a year written with three or four digits is kept as
    // written.
    if (digits > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

bool scanDate(const QString& text, QDate& date)
{
    const FormatSettings& settings = formatSettings();
    DateScanner scan(text, settings.dateSeparator);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!scan.number(n1, l1) || !scan.separator() || !scan.number(n2, l2))
        return false;
    const DateOrder order = dateOrder(settings.shortDateFormat);
    int day = 0, month = 0, year = 0;
    // Without a second separator the text is day and month only, and the year is the current one.
    // With a day-first format, "31/12" is 31 December of this year.
    if (scan.separator()) {
        if (!scan.number(n3, l3))
            return false;
        switch (order) {
        case DateOrder::MonthDayYear:
            month = n1, day = n2, year = windowedYear(n3, l3);
            break;
        case DateOrder::DayMonthYear:
            day = n1, month = n2, year = windowedYear(n3, l3);
            break;
        case DateOrder::YearMonthDay:
            year = windowedYear(n1, l1), month = n2, day = n3;
            break;
        }
        scan.separator(); // a trailing separator is tolerated
    } else {
        year = QDate::currentDate().year();
        if (order == DateOrder::DayMonthYear)
            day = n1, month = n2;
        else
            month = n1, day = n2;
    }
    // A year of 0, as in "1/1/0000", is refused here. Leftover text such as a fourth number also
    // fails.
    if (!scan.atEnd() || year < 1)
        return false;
    date = QDate(year, month, day);
    // Numbers out of range, such as "31/02/2024", make an invalid QDate and so fail.
    return date.isValid();
}

} // namespace

QString formatShortDate(const QDate& value)
{
    const QDate date = orZeroDate(value);
    const FormatSettings& settings = formatSettings();
    const QString& format = settings.shortDateFormat;
    QString out;
    out.reserve(format.size() + 4);
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const char16_t letter = c.toLower().unicode();
        qsizetype run = 1;
        // Letters are grouped case-insensitively: with "d/mm/yy" and separator '.', 5 March 2024
        // prints as "5.03.24". A run of three or more y letters prints the four-digit year.
        while (i + run < format.size() && format[i + run].toLower() == c.toLower())
            ++run;
        switch (letter) {
        case u'd':
            appendNumber(out, date.day(), run >= 2 ? 2 : 1);
            break;
        case u'm':
            appendNumber(out, date.month(), run >= 2 ? 2 : 1);
            break;
        case u'y':
            if (run <= 2)
                appendNumber(out, date.year() % 100, 2);
            else
                appendNumber(out, date.year(), 4);
            break;
        case u'/':
            out += QString(run, settings.dateSeparator);
            break;
        default:
            // Any other character, letters included, is copied as it stands.
            out += format.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

QDate strToDate(const QString& text)
{
    QDate date;
    if (!scanDate(text, date))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

QString formatDateTime(const QDateTime& dateTime)
{
    const QString date = formatShortDate(dateTime.date());
    // An invalid date-time prints as the zero date with no time, since its time is taken as
    // midnight.
    const QTime time = dateTime.isValid() ? dateTime.time() : QTime(0, 0);
    if (time == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + time.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace platform
