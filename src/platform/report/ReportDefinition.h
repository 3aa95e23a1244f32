#pragma once

#include "platform/report/ReportFont.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <deque>
#include <optional>

namespace platform::report {

// Paper and margins; every length of a report is in millimetres.
struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};

    QSizeF paperSizeMm() const;
    QPageLayout pageLayout() const;
};

// Where a text sits: left from the left margin, top from the top of its band. A width of 0 means
// the width of the text itself.
struct TextPlacement {
    double leftMm = 0;
    double topMm = 0;
    double widthMm = 0;
    Qt::AlignmentFlag alignment = Qt::AlignLeft;
    ReportFont font;
};

struct ReportLabel : TextPlacement {
    QString caption;
};

// Prints the prefix followed by the number of the page it is on ("Página 2").
struct PageNumberLabel : TextPlacement {
    QString prefix;
};

// Printed at the top of every page.
struct HeaderBand {
    double heightMm = 0;
    std::deque<ReportLabel> labels; // a deque, so the labels a window holds on to stay where they are
    std::optional<PageNumberLabel> pageNumber;

    ReportLabel& addLabel(const TextPlacement& placement, const QString& caption = {});
};

// A memo that stretches to hold its whole text, going on over as many pages as it needs. A line
// wider than the memo is broken at the last character that fits.
struct StretchingMemo : TextPlacement {
    double laidOutHeightMm = 0;
    QString text;
};

// The band printed once for the report's single record.
struct DetailBand {
    double laidOutHeightMm = 0;
    StretchingMemo memo;
};

} // namespace platform::report
