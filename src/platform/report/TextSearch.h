#pragma once

#include "platform/report/ReportLayout.h"

#include <QList>
#include <QRectF>

namespace platform::report {

struct SearchMatch {
    int page = 1;      // 1-based
    int textIndex = 0; // into PageLayout::texts
    QRectF rectMm;     // what to highlight
};

// Every place the text occurs on the pages, ignoring letter case, page by page and top to bottom.
// A match is found within one printed line; an empty text finds nothing.
QList<SearchMatch> findText(const ReportLayout& layout, const QString& text, const TextMeasurer& measurer);

} // namespace platform::report
