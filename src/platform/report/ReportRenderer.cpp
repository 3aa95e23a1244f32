#include "platform/report/ReportRenderer.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <optional>

namespace platform::report {
namespace {

constexpr double millimetresPerInch = 25.4;
const QColor highlightColour(255, 235, 59);

// Consecutive texts mostly share their font: the font and its metrics are made once for each run
// of them, not once for every line.
class FontCache {
public:
    explicit FontCache(const QPaintDevice* device) : device_(device) {}

    const QFontMetricsF& select(QPainter& painter, const ReportFont& font)
    {
        if (!metrics_ || font != font_) {
            font_ = font;
            const QFont resolved = resolveReportFont(font);
            metrics_.emplace(resolved, device_);
            painter.setFont(resolved);
        }
        return *metrics_;
    }

private:
    const QPaintDevice* device_;
    ReportFont font_;
    std::optional<QFontMetricsF> metrics_;
};

void drawText(QPainter& painter, FontCache& fonts, const PlacedText& text, double pixelsPerMm)
{
    const QFontMetricsF& metrics = fonts.select(painter, text.font);
    const double top = text.rectMm.top() * pixelsPerMm;
    // Right-aligned texts keep their right edge exactly where the layout put it, whatever the
    // device's own rounding of the advances.
    const double left = text.alignment == Qt::AlignRight
                            ? text.rectMm.right() * pixelsPerMm - metrics.horizontalAdvance(text.text)
                            : text.textLeftMm() * pixelsPerMm;
    painter.drawText(QPointF(left, top + metrics.ascent()), text.text);
}

} // namespace

void renderPage(QPainter& painter, const PageLayout& page, double pixelsPerMm,
                const QList<QRectF>& highlightsMm)
{
    painter.save();
    for (const QRectF& highlight : highlightsMm)
        painter.fillRect(QRectF(highlight.topLeft() * pixelsPerMm, highlight.size() * pixelsPerMm),
                         highlightColour);
    painter.setPen(Qt::black);
    FontCache fonts(painter.device());
    for (const PlacedText& text : page.texts)
        drawText(painter, fonts, text, pixelsPerMm);
    painter.restore();
}

QImage renderPageImage(const PageLayout& page, const PageSetup& setup, double dotsPerInch,
                       const QList<QRectF>& highlightsMm)
{
    const QSizeF paper = setup.paperSizeMm() * (dotsPerInch / millimetresPerInch);
    QImage image(qRound(paper.width()), qRound(paper.height()), QImage::Format_RGB32);
    // Text is laid out at printer resolution and only then scaled to the screen: at screen sizes the
    // hinted advances are whole pixels, and a line drawn with them would drift away from the layout
    // (and from the search highlights) by a character or more.
    const QPaintDevice& reference = referenceDevice();
    const double referenceDpi = reference.logicalDpiX();
    image.setDotsPerMeterX(qRound(referenceDpi / 0.0254));
    image.setDotsPerMeterY(qRound(referenceDpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    painter.scale(dotsPerInch / referenceDpi, dotsPerInch / referenceDpi);
    renderPage(painter, page, referenceDpi / millimetresPerInch, highlightsMm);
    return image;
}

bool renderReport(QPagedPaintDevice& device, const ReportLayout& layout, int fromPage, int toPage,
                  const PageProgress& progress)
{
    device.setPageLayout(layout.page.pageLayout());
    const int first = std::max(1, fromPage);
    const int last = toPage <= 0 ? int(layout.pages.size()) : std::min(toPage, int(layout.pages.size()));
    const double pixelsPerMm = device.logicalDpiX() / millimetresPerInch;
    // The device's origin is the corner of its printable area; ours is the paper's.
    const QPointF origin = device.pageLayout().paintRect(QPageLayout::Millimeter).topLeft() * pixelsPerMm;

    QPainter painter;
    if (!painter.begin(&device))
        throw EInOutError(
            QCoreApplication::translate("Report", "The report could not be sent to the printer."));
    for (int number = first; number <= last; ++number) {
        if (progress && !progress(number, first, last))
            return false;
        if (number > first)
            device.newPage();
        painter.save();
        painter.translate(-origin);
        renderPage(painter, layout.pages.at(number - 1), pixelsPerMm);
        painter.restore();
    }
    painter.end();
    return true;
}

bool writePdf(const ReportLayout& layout, const QString& fileName, const QString& title,
              const PageProgress& progress)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        if (!renderReport(writer, layout, 1, 0, progress))
            return false; // the temporary file goes with the QSaveFile
    }
    if (!file.commit())
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    return true;
}

} // namespace platform::report
