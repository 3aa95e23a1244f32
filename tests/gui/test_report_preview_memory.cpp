// The preview of a long report: scrolling through every page holds only a few drawn pages.
#include "platform/report/PageView.h"
#include "platform/report/ReportLayout.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace platform::report;

TEST(ReportPreviewMemory, DrawingEveryPageKeepsOnlyAFewOfThem)
{
    HeaderBand header;
    header.heightMm = 32.808;
    DetailBand detail;
    detail.memo.leftMm = 10.054;
    detail.memo.topMm = 0.529;
    detail.memo.widthMm = 178.594;
    detail.memo.font = {QStringLiteral("Courier New"), 10, false};
    QStringList lines;
    for (int i = 1; i <= 62 * 12; ++i)
        lines << QStringLiteral("Inconsistência %1").arg(i);
    detail.memo.text = lines.join(QLatin1Char('\n'));
    const ReportLayout layout = layoutReport(PageSetup{}, header, detail, defaultMeasurer());
    ASSERT_EQ(layout.pages.size(), 12);

    PageView view(layout);
    view.setPixelsPerMm(2);
    // Painting the whole view draws every page, as scrolling from the first to the last would.
    const QImage all = view.grab().toImage();
    EXPECT_EQ(all.height(), view.height());
    EXPECT_LE(view.keptPageImages(), PageView::maxKeptPageImages);
    EXPECT_GT(view.keptPageImages(), 0);

    // What was made room for is drawn again, the same as before.
    const QRect first = view.pageRect(1);
    EXPECT_EQ(view.grab(first).toImage(), all.copy(first));
    EXPECT_LE(view.keptPageImages(), PageView::maxKeptPageImages);
}
