/*
 * Draws a report's pages in one column with gapPixels between them, inside a widget sized to hold
 * them all at the current zoom. Zoom changes resize the widget and drop the cached page images.
 * Painting finds the first page under the dirty area and draws pages until it passes the bottom.
 * Each page is rendered into an image on first need and kept in a small cache, from which the
 * pages farthest away are evicted. The layout is held by reference and must outlive the view.
 */
#include "platform/report/PageView.h"

#include "platform/report/ReportRenderer.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace platform::report {

PageView::PageView(const ReportLayout& layout, QWidget* parent) : QWidget(parent), layout_(layout)
{
    setAutoFillBackground(true);
    QPalette desk = palette();
    desk.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(desk);
    // Applies the default zoom of 2 and gives the widget its first size.
    setPixelsPerMm(pixelsPerMm_);
}

void PageView::setPixelsPerMm(double pixelsPerMm)
{
    // The floor keeps a very narrow viewport from giving a zero or negative zoom;
    // pixelsPerMmForWidth goes negative below 24 pixels. Cached images are at the old scale, so
    // they go.
    pixelsPerMm_ = std::max(0.1, pixelsPerMm);
    images_.clear();
    fitPages();
    update();
}

void PageView::pagesChanged()
{
    fitPages();
}

void PageView::fitPages()
{
    const QSizeF paper = layout_.page.paperSizeMm() * pixelsPerMm_;
    const int pages = std::max(1, int(layout_.pages.size()));
    // With 210 × 297 mm paper at 2 px/mm and three pages: width 420 + 24 = 444, height 3 × (594 +
    // 12) + 12 = 1830. An empty layout still gets room for one page.
    const QSize size(qRound(paper.width()) + 2 * gapPixels,
                     pages * (qRound(paper.height()) + gapPixels) + gapPixels);
    if (size != this->size())
        setFixedSize(size);
}

double PageView::pixelsPerMmForWidth(int width) const
{
    // Reverses the width formula in fitPages: a width of 444 with 210 mm paper gives (444 − 24) /
    // 210 = 2.
    return double(width - 2 * gapPixels) / layout_.page.paperSizeMm().width();
}

double PageView::pixelsPerMmForPage(const QSize& area) const
{
    const QSizeF paper = layout_.page.paperSizeMm();
    // Takes the smaller of the two zooms, so the page fits both ways.
    return std::min(double(area.width() - 2 * gapPixels) / paper.width(),
                    double(area.height() - 2 * gapPixels) / paper.height());
}

void PageView::setHighlights(const QList<SearchMatch>& matches)
{
    highlights_.clear();
    for (const SearchMatch& match : matches)
        highlights_[match.page].append(match.rectMm);
    // Highlights are drawn into the page images, so the cached ones are stale.
    images_.clear();
    update();
}

QRect PageView::pageRect(int number) const
{
    const QSizeF paper = layout_.page.paperSizeMm() * pixelsPerMm_;
    const int height = qRound(paper.height());
    // Page n starts at 12 + (n − 1) × (height + 12); with a height of 594, page 3 starts at 1224.
    return QRect(gapPixels, gapPixels + (number - 1) * (height + gapPixels), qRound(paper.width()), height);
}

int PageView::pageAt(int y) const
{
    // Pure arithmetic, so this works even when the layout has only one page.
    const int stride = pageRect(2).top() - pageRect(1).top();
    // With a stride of 606, y = 700 gives (700 − 12) / 606 + 1 = 2. A y inside the gap above a
    // page counts toward the page before it.
    const int number = (y - gapPixels) / std::max(1, stride) + 1;
    return std::clamp(number, 1, std::max(1, int(layout_.pages.size())));
}

QRect PageView::matchRect(const SearchMatch& match) const
{
    // Scales the millimetre rectangle, rounds it outward to whole pixels and shifts it to its
    // page's corner.
    const QRectF rect(match.rectMm.topLeft() * pixelsPerMm_, match.rectMm.size() * pixelsPerMm_);
    return rect.toAlignedRect().translated(pageRect(match.page).topLeft());
}

const QImage& PageView::pageImage(int number)
{
    auto cached = images_.find(number);
    if (cached == images_.end()) {
        // Scrolling through a long report must not keep every page it passed: the pages farthest
        // from this one make room.
        while (images_.size() >= maxKeptPageImages) {
            auto farthest = images_.begin();
            for (auto it = images_.begin(); it != images_.end(); ++it)
                if (std::abs(it.key() - number) > std::abs(farthest.key() - number))
                    farthest = it;
            images_.erase(farthest);
        }
        // The renderer gets dots per inch, at 25.4 mm per inch. The page number must exist in the
        // layout.
        cached = images_.insert(number, renderPageImage(layout_.pages.at(number - 1), layout_.page,
                                                        pixelsPerMm_ * 25.4, highlights_.value(number)));
    }
    return *cached;
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (int number = pageAt(event->rect().top()); number <= int(layout_.pages.size()); ++number) {
        const QRect rect = pageRect(number);
        if (rect.top() > event->rect().bottom())
            break;
        // The shadow is filled first, 3 pixels down and right, so the page image covers all of it
        // except the offset strip.
        painter.fillRect(rect.translated(3, 3), QColor(64, 64, 64));
        painter.drawImage(rect.topLeft(), pageImage(number));
    }
}

} // namespace platform::report
