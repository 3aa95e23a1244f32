/*
 * Reads one column of fetched rows as each type the platform offers. Each reader answers a null
 * with an empty or zero value, then switches on the column's kind. Number kinds use the table's
 * integer or floating value, and text kinds decode the stored Windows-1252 bytes. Text that is
 * read as a number or a date goes through asString and the process's format settings.
 */
#include "platform/db/ClientDataSet.h"
#include "platform/db/ResultTable.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IntegerText.h"
#include "platform/rtl/NumberText.h"

#include <QLocale>
#include <cmath>

namespace platform::db {
namespace {
// Delphi's TDateTime day zero, for dates read as numbers and numbers read as dates.
const QDate kDayZero(1899, 12, 30);

// A zero or negative exponent returns 1. It is called with -scale, so scale -2 gives 100.
std::int64_t powerOfTen(int exponent)
{
    std::int64_t value = 1;
    while (exponent-- > 0)
        value *= 10;
    return value;
}

QTime timeOfDay(std::int64_t ticks)
{
    // Ticks are ten-thousandths of a second, so dividing by ten gives milliseconds and drops the
    // last digit.
    return QTime::fromMSecsSinceStartOfDay(int(ticks / 10));
}

// A TIMESTAMP has no time zone. Read as local time, a value inside a daylight-saving gap (midnight
// on the day Brazilian summer time began) would not exist and lose its time of day.
QDateTime dateTimeOf(std::int64_t ticks)
{
    return QDateTime(QDate::fromJulianDay(ticks / kTicksPerDay), timeOfDay(ticks % kTicksPerDay), Qt::UTC);
}

double parseNumber(const QString& text)
{
    QString machine = text.trimmed();
    const QChar separator = formatSettings().decimalSeparator;
    // Text in the platform's form is rewritten in C-locale form. With a comma separator, "1,5"
    // becomes "1.5", and a '.' in the text clears it, so the parse fails.
    if (separator != QLatin1Char('.')) {
        if (machine.contains(QLatin1Char('.')))
            machine.clear();
        machine.replace(separator, QLatin1Char('.'));
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(machine, &ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// BinaryBlob counts as text here, so its bytes are decoded and parsed like the text kinds.
bool isText(ColumnKind kind)
{
    return kind == ColumnKind::FixedText || kind == ColumnKind::Text || kind == ColumnKind::TextBlob ||
           kind == ColumnKind::BinaryBlob;
}
} // namespace

QString Field::fieldName() const
{
    return table_->column(column_).name;
}

bool Field::isNull() const
{
    return table_->isNull(column_, row());
}

QString Field::asString() const
{
    if (isNull())
        return {};
    const ColumnDescription& d = table_->column(column_);
    switch (d.kind) {
    case ColumnKind::Integer:
        return QString::number(table_->integer(column_, row()));
    case ColumnKind::Numeric:
        return scaledText(table_->integer(column_, row()), d.scale);
    case ColumnKind::Float:
        // A FLOAT holds about seven digits; more would show its binary noise (0.1 as 0.100000001490116).
        return floatText(table_->floating(column_, row()), d.byteLength == 4 ? 7 : 15);
    case ColumnKind::Date:
        return formatShortDate(QDate::fromJulianDay(table_->integer(column_, row())));
    case ColumnKind::Time:
        return timeOfDay(table_->integer(column_, row())).toString(QStringLiteral("hh:mm:ss"));
    case ColumnKind::Timestamp:
        return formatDateTime(dateTimeOf(table_->integer(column_, row())));
    case ColumnKind::Boolean:
        return table_->integer(column_, row()) ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnKind::FixedText:
    case ColumnKind::Text:
    case ColumnKind::TextBlob:
    case ColumnKind::BinaryBlob: {
        const std::string_view bytes = table_->bytes(column_, row());
        return decodeCp1252(bytes.data(), qsizetype(bytes.size()));
    }
    }
    return {};
}

QDate Field::asDate() const
{
    if (isNull())
        return {};
    const ColumnDescription& d = table_->column(column_);
    switch (d.kind) {
    case ColumnKind::Date:
        return QDate::fromJulianDay(table_->integer(column_, row()));
    case ColumnKind::Timestamp:
        return QDate::fromJulianDay(table_->integer(column_, row()) / kTicksPerDay);
    case ColumnKind::Float:
        // A float date counts whole days from day zero. Floor puts -0.5 on the day before day
        // zero, where truncation would give day zero itself.
        return kDayZero.addDays(qint64(std::floor(table_->floating(column_, row()))));
    default:
        // Text is converted through its displayed form. Integer, Numeric, Time and Boolean columns
        // are refused.
        if (isText(d.kind))
            return strToDate(asString());
        throw EDatabaseError(QStringLiteral("Cannot access field '%1' as type Date").arg(d.name));
    }
}

platform::Currency Field::asCurrency() const
{
    if (isNull())
        return {};
    const ColumnDescription& d = table_->column(column_);
    switch (d.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Numeric:
        return Currency::fromScaled(table_->integer(column_, row()), d.scale);
    case ColumnKind::Float:
        return Currency::fromDouble(table_->floating(column_, row()));
    default:
        if (isText(d.kind))
            return Currency::fromDouble(parseNumber(asString()));
        // The remaining kinds (dates, times, booleans) go through asFloat, so a Date becomes its
        // day count from day zero.
        return Currency::fromDouble(asFloat());
    }
}

double Field::asFloat() const
{
    if (isNull())
        return 0.0;
    const ColumnDescription& d = table_->column(column_);
    // Text and Float columns have no integer value to read, so raw stays 0 for them.
    const std::int64_t raw =
        isText(d.kind) || d.kind == ColumnKind::Float ? 0 : table_->integer(column_, row());
    switch (d.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Boolean:
        return double(raw);
    case ColumnKind::Numeric:
        return scaledToDouble(raw, d.scale);
    case ColumnKind::Float:
        return table_->floating(column_, row());
    case ColumnKind::Date:
        // For example, 1900-01-01 is two days after day zero and gives 2.0.
        return double(raw - kDayZero.toJulianDay());
    case ColumnKind::Time:
        return double(raw) / double(kTicksPerDay);
    case ColumnKind::Timestamp:
        // This is the whole days since day zero plus the time of day as a fraction, so noon adds
        // 0.5.
        return double(raw / kTicksPerDay - kDayZero.toJulianDay()) +
               double(raw % kTicksPerDay) / double(kTicksPerDay);
    default:
        return parseNumber(asString());
    }
}

qint64 Field::asInteger() const
{
    if (isNull())
        return 0;
    const ColumnDescription& d = table_->column(column_);
    switch (d.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Boolean:
        return table_->integer(column_, row());
    case ColumnKind::Numeric: {
        // Half away from zero, on the exact value.
        const std::int64_t raw = table_->integer(column_, row());
        const std::int64_t divisor = powerOfTen(-d.scale);
        const std::int64_t whole = raw / divisor;
        const std::int64_t rest = raw % divisor;
        // For example, with scale -2, raw -250 gives divisor 100, whole -2 and rest -50. Twice 50
        // reaches 100, so the result is -3.
        if (2 * (rest < 0 ? -rest : rest) >= divisor)
            return raw < 0 ? whole - 1 : whole + 1;
        return whole;
    }
    case ColumnKind::Float:
        // llround also rounds halves away from zero, which matches the Numeric case.
        return std::llround(table_->floating(column_, row()));
    default:
        // Text must parse as an integer through strToInt64. Date, Time and the other non-text
        // kinds are refused.
        if (isText(d.kind)) {
            return strToInt64(asString());
        }
        throw EDatabaseError(QStringLiteral("Cannot access field '%1' as type Integer").arg(d.name));
    }
}

} // namespace platform::db
