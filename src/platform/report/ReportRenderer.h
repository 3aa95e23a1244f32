#pragma once

#include "platform/report/ReportLayout.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <functional>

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

// Told the number of each page just before it is printed, with the first and last page of the run;
// answers false to stop the printing there.
using PageProgress = std::function<bool(int page, int firstPage, int lastPage)>;

// Prints pages fromPage..toPage (1-based, inclusive; 0 = to the last) on a printer or PDF writer,
// after giving it the report's paper and margins. Returns false when progress stopped it.
bool renderReport(QPagedPaintDevice& device, const ReportLayout& layout, int fromPage = 1, int toPage = 0,
                  const PageProgress& progress = {});

// Writes the report as a PDF file; EInOutError when the file cannot be written. The pages go to a
// temporary file that takes the name only when every page is in it: a stopped or failed write
// leaves no file behind (and an older file of that name as it was). Returns false when stopped.
bool writePdf(const ReportLayout& layout, const QString& fileName, const QString& title,
              const PageProgress& progress = {});

} // namespace platform::report
