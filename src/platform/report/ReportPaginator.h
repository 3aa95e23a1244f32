#pragma once

#include "platform/report/ReportLayout.h"

#include <QHash>
#include <chrono>

namespace platform::report {

// Lays a report out page by page, only as far as it is asked to, so that the first pages of a very
// long memo can be shown while the rest is still being worked out. The pages it has made stay
// where they are in layout() while further ones are added.
class ReportPaginator {
public:
    ReportPaginator(const PageSetup& page, const HeaderBand& header, const DetailBand& detail,
                    const TextMeasurer& measurer);

    const ReportLayout& layout() const { return layout_; }
    int pageCount() const { return int(layout_.pages.size()); }
    bool isComplete() const { return complete_; }

    // Lays out pages until there are count of them or the memo has ended.
    void layOutPages(int count);
    // Lays out pages for about the given time (at least one page); returns whether any remain.
    bool layOutFor(std::chrono::milliseconds budget);
    void finish();
    // The whole layout, finished first; the paginator is empty afterwards.
    ReportLayout takeLayout();

private:
    void layOutNextPage();
    // Wraps source lines until there are count printed lines or the text has ended.
    void wrapUpTo(qsizetype count);
    bool wrapNextSourceLine();
    double memoWidthOf(const QString& line);

    const TextMeasurer& measurer_;
    HeaderBand header_;
    StretchingMemo memo_;
    double detailLaidOutHeightMm_ = 0;
    ReportLayout layout_;
    QList<double> lineWidthsMm_;           // beside layout_.memoLines, so each line is measured once
    QList<PlacedText> headerTexts_;        // the same on every page but for the page number
    QHash<QString, double> knownWidthsMm_; // the report's fixed lines come back again and again
    qsizetype nextSourceChar_ = 0;
    int nextLine_ = 0;
    int linesPerPage_ = 1;
    bool complete_ = false;

    // The page geometry, in millimetres from the paper's corner.
    double left_ = 0;
    double printableWidth_ = 0;
    double pageBottom_ = 0;
    double headerTop_ = 0;
    double detailTop_ = 0;
    double lineHeight_ = 0;
};

} // namespace platform::report
