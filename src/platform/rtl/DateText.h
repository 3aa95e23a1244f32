#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform {

// Dates as the user reads and types them: in the process-wide short date format of
// formatSettings(), whose "/" stands for the date separator.
//
// The platform has no empty date: an invalid QDate stands for the zero date-time value,
// 30 December 1899, as a date field without a value reads.

QString formatShortDate(const QDate& date);

// Day, month and year numbers separated by the date separator, in the order of the short date
// format; blanks around the numbers are allowed, a year of one or two digits falls in 1950-2049
// and a missing year is the current one. Raises EConvertError "'<text>' is not a valid date".
QDate strToDate(const QString& text);

// The short date, a blank and the time as "hh:mm:ss"; the date alone when the time is midnight.
QString formatDateTime(const QDateTime& dateTime);

} // namespace platform
