#pragma once

#include "platform/report/ReportLayout.h"

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

// Draws one laid-out page. The painter's coordinates have their origin at the paper's top-left
// corner and pixelsPerMm device pixels to the millimetre; fonts follow the device's resolution.
// Highlighted rectangles (millimetres) are filled behind the text.
void renderPage(QPainter& painter, const PageLayout& page, double pixelsPerMm,
                const QList<QRectF>& highlightsMm = {});

// The whole paper of one page as an image at the given resolution, white, for the screen.
QImage renderPageImage(const PageLayout& page, const PageSetup& setup, double dotsPerInch,
                       const QList<QRectF>& highlightsMm = {});

// Prints pages fromPage..toPage (1-based, inclusive; 0 = to the last) on a printer or PDF writer,
// after giving it the report's paper and margins.
void renderReport(QPagedPaintDevice& device, const ReportLayout& layout, int fromPage = 1, int toPage = 0);

// Writes the report as a PDF file; EInOutError when the file cannot be written.
void writePdf(const ReportLayout& layout, const QString& fileName, const QString& title);

} // namespace platform::report
