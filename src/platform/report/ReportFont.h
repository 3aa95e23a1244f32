#pragma once

#include <QFont>
#include <QString>

namespace platform::report {

// A font as a report names it: possibly a printer's own font ("Draft 10cpi", "Roman 20cpi") that
// no screen or PDF device knows.
struct ReportFont {
    QString name;
    double pointSize = 10;
    bool bold = false;

    bool operator==(const ReportFont&) const = default;
};

// The installed font that stands in for a report font. Printer fonts whose name gives a pitch in
// characters per inch ("... 10cpi") are replaced by a monospaced face (Draft) or a Times-like serif
// face (Roman) at the size that gives that pitch, whatever size the report asks for: a printer font
// comes in one pitch. Any other name goes to the system's font matching with the size asked for.
QFont resolveReportFont(const ReportFont& font);

// "Liberation Mono 12 pt bold" — what resolveReportFont chose, for messages and diagnostics.
QString describeResolvedFont(const ReportFont& font);

} // namespace platform::report
