/*
 * Keeps one process-wide FormatSettings and fills it from the system locale: the decimal point,
 * and a short date format rewritten into the program's notation along with the separator Qt's
 * pattern uses. Under the C locale the defaults stay. The whole struct is built apart and then
 * assigned at once.
 */
#include "platform/rtl/FormatSettings.h"

#include <QLocale>

namespace platform {

FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

namespace {
// Qt's "dd/MM/yyyy" notation into the program's ("dd/mm/yyyy"), and the separator it uses.
void takeShortDateFormat(const QLocale& locale, FormatSettings& settings)
{
    const QString qtFormat = locale.dateFormat(QLocale::ShortFormat);
    QString format;
    for (const QChar c : qtFormat) {
        if (c == QLatin1Char('M'))
            format += QLatin1Char('m');
        else if (c == QLatin1Char('d') || c == QLatin1Char('y'))
            format += c;
        else if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'')) {
            // The first separator is always taken. A later one replaces it only while it is still
            // '/'.
            if (settings.dateSeparator == QLatin1Char('/') || format.count(QLatin1Char('/')) == 0)
                settings.dateSeparator = c;
            format += QLatin1Char('/');
        }
    }
    // A pattern without exactly two separators, such as "d MMM yyyy" (spaces are skipped), keeps
    // the default "m/d/yyyy".
    if (format.count(QLatin1Char('/')) == 2)
        settings.shortDateFormat = format;
}
} // namespace

void loadFormatSettingsFromSystem()
{
    FormatSettings settings;
    const QLocale locale = QLocale::system();
    if (locale.language() != QLocale::C) {
        settings.decimalSeparator = locale.decimalPoint().at(0);
        takeShortDateFormat(locale, settings);
    }
    formatSettings() = settings;
}

} // namespace platform
