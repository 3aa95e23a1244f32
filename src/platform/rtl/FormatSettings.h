#pragma once

#include <QChar>
#include <QString>

namespace platform {

// The process-wide format settings: read from the system locale once at start, changed only
// where the program says so (the short date format becomes "dd/mm/yyyy" when the main window
// is first shown). Tests set them directly.
struct FormatSettings {
    QChar dateSeparator = QLatin1Char('/');
    QChar decimalSeparator = QLatin1Char('.');
    // In the notation the program uses: d, dd, m, mm, yy, yyyy; each "/" stands for dateSeparator.
    QString shortDateFormat = QStringLiteral("m/d/yyyy");
};

FormatSettings& formatSettings();
// Reads the separators and the short date format from the system locale (LC_TIME, LC_NUMERIC).
void loadFormatSettingsFromSystem();

} // namespace platform
