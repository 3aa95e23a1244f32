#pragma once

#include "platform/report/ReportLayout.h"
#include "platform/report/TextSearch.h"

#include <QHash>
#include <QImage>
#include <QWidget>

namespace platform::report {

// The pages of a report one under the other, as on a desk, at a zoom given in screen pixels per
// millimetre. Pages are drawn when they come into view; the few drawn last are kept until the
// zoom or the highlights change.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(const ReportLayout& layout, QWidget* parent = nullptr);

    static constexpr int gapPixels = 12;

    double pixelsPerMm() const { return pixelsPerMm_; }
    void setPixelsPerMm(double pixelsPerMm);
    // The zoom at which one page fills the given width (gaps included).
    double pixelsPerMmForWidth(int width) const;
    double pixelsPerMmForPage(const QSize& area) const;

    void setHighlights(const QList<SearchMatch>& matches);
    // The layout has more pages than before: the view grows to hold them.
    void pagesChanged();

    QRect pageRect(int number) const; // 1-based, in this widget's coordinates
    int pageAt(int y) const;          // the page under (or nearest above) a vertical position
    QRect matchRect(const SearchMatch& match) const;
    // How many drawn pages are held (a page at page width takes some tens of megabytes).
    int keptPageImages() const { return int(images_.size()); }
    static constexpr int maxKeptPageImages = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& pageImage(int number);

    void fitPages();

    const ReportLayout& layout_;
    double pixelsPerMm_ = 2;
    QHash<int, QList<QRectF>> highlights_;
    QHash<int, QImage> images_;
};

} // namespace platform::report
