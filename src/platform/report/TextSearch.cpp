/*
 * Finds every case-insensitive occurrence of a string in the placed texts of a laid-out report and
 * turns each into a highlight rectangle in millimetres. Horizontal placement comes from measuring
 * the part of the line before the match and the matched part itself. RepeatedWidths caches both
 * widths per font, so lines that repeat across pages are measured once. Each rectangle takes its
 * top and height from the placed text's rectangle.
 */
#include "platform/report/TextSearch.h"

#include <QHash>
#include <utility>

namespace platform::report {
namespace {

// A report repeats its lines: the text before a match and the match itself are mostly the same
// from one match to the next, so each is measured once.
class RepeatedWidths {
public:
    explicit RepeatedWidths(const TextMeasurer& measurer) : measurer_(measurer) {}

    double widthMm(const ReportFont& font, const QString& text)
    {
        QHash<QString, double>& known = knownFor(font);
        const auto found = known.constFind(text);
        if (found != known.cend())
            return *found;
        // insert returns an iterator to the stored width, so the new value is returned without a
        // second lookup.
        return *known.insert(text, measurer_.widthMm(font, text));
    }

private:
    QHash<QString, double>& knownFor(const ReportFont& font)
    {
        for (auto& [knownFont, widths] : fonts_)
            if (knownFont == font)
                return widths;
        // A font seen for the first time gets an empty table, filled as its widths are asked for.
        fonts_.append({font, {}});
        return fonts_.back().second;
    }

    const TextMeasurer& measurer_;
    QList<std::pair<ReportFont, QHash<QString, double>>> fonts_;
};

} // namespace

QList<SearchMatch> findText(const ReportLayout& layout, const QString& text, const TextMeasurer& measurer)
{
    QList<SearchMatch> matches;
    if (text.isEmpty())
        return matches;
    RepeatedWidths widths(measurer);
    for (const PageLayout& page : layout.pages) {
        for (int index = 0; index < page.texts.size(); ++index) {
            const PlacedText& placed = page.texts.at(index);
            // The next search starts after the end of the previous match, so matches never
            // overlap: "aa" in "aaaa" is found at 0 and 2, not at 1.
            for (qsizetype at = placed.text.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                 at = placed.text.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
                // For "Total 42" placed at 10 mm, a search for "42" finds index 6. The left edge
                // is 10 mm plus the width of "Total ", and the width is that of the printed "42".
                // The slice is taken from the placed text, not the search text, so the printed
                // letter case decides the width.
                const double left = placed.textLeftMm() + widths.widthMm(placed.font, placed.text.left(at));
                const double width = widths.widthMm(placed.font, placed.text.mid(at, text.size()));
                matches.append(
                    {page.number, index, QRectF(left, placed.rectMm.top(), width, placed.rectMm.height())});
            }
        }
    }
    return matches;
}

} // namespace platform::report
