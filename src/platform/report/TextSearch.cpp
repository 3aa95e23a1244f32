#include "platform/report/TextSearch.h"

namespace platform::report {

QList<SearchMatch> findText(const ReportLayout& layout, const QString& text, const TextMeasurer& measurer)
{
    QList<SearchMatch> matches;
    if (text.isEmpty())
        return matches;
    for (const PageLayout& page : layout.pages) {
        for (int index = 0; index < page.texts.size(); ++index) {
            const PlacedText& placed = page.texts.at(index);
            for (qsizetype at = placed.text.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                 at = placed.text.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
                const double left = placed.textLeftMm() + measurer.widthMm(placed.font, placed.text.left(at));
                const double width = measurer.widthMm(placed.font, placed.text.mid(at, text.size()));
                matches.append(
                    {page.number, index, QRectF(left, placed.rectMm.top(), width, placed.rectMm.height())});
            }
        }
    }
    return matches;
}

} // namespace platform::report
