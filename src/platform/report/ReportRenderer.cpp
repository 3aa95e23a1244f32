#include "platform/report/ReportRenderer.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace platform::report {
namespace {

constexpr double millimetresPerInch = 25.4;
const QColor highlightColour(255, 235, 59);

void drawText(QPainter& painter, const PlacedText& text, double pixelsPerMm)
{
    const QFont font = resolveReportFont(text.font);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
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
    for (const PlacedText& text : page.texts)
        drawText(painter, text, pixelsPerMm);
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

void renderReport(QPagedPaintDevice& device, const ReportLayout& layout, int fromPage, int toPage)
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
        if (number > first)
            device.newPage();
        painter.save();
        painter.translate(-origin);
        renderPage(painter, layout.pages.at(number - 1), pixelsPerMm);
        painter.restore();
    }
    painter.end();
}

void writePdf(const ReportLayout& layout, const QString& fileName, const QString& title)
{
    QFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, probe.errorString()));
    probe.close();

    QPdfWriter writer(fileName);
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::applicationName());
    renderReport(writer, layout);
}

} // namespace platform::report
