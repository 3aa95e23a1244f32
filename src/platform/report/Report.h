#pragma once

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace platform::report {

class PreviewWindow;
class ReportPaginator;

// How the screen preview opens.
struct PreviewSettings {
    QString defaultSearchText = QStringLiteral("<Texto a localizar>");
    bool outlineVisible = false; // the page outline is built, its panel shown on demand
    QString defaultFileName = QStringLiteral("Report.pdf"); // in the user's documents folder
};

// A banded report with no data source: a header band on every page and a detail band printed
// once, whose memo stretches over as many pages as its text needs.
class Report {
public:
    QString name = QStringLiteral("Report"); // the print job's name and the outline's root
    PageSetup page;
    HeaderBand header;
    DetailBand detail;
    PreviewSettings preview;
    // Runs before the pages are worked out, at every print, so it can fill in the texts.
    std::function<void()> beforePrint;

    // Runs beforePrint and lays out the pages.
    ReportLayout generate(const TextMeasurer& measurer = defaultMeasurer());
    // Runs beforePrint and hands back the layout to be worked out page by page.
    std::unique_ptr<ReportPaginator> paginate(const TextMeasurer& measurer = defaultMeasurer());

    // Produces the report to the screen preview (modal, maximised); from there the user prints
    // on paper or to a file.
    void print(QWidget* parent = nullptr);

    // Produces the report straight into a PDF file.
    void printToPdf(const QString& fileName);
};

// Tests install an observer: print() then shows the preview without its modal loop, hands it to
// the observer and closes it when the observer returns. An empty observer restores the modal
// preview. Returns the previous observer.
using PreviewObserver = std::function<void(PreviewWindow&)>;
PreviewObserver setPreviewObserver(PreviewObserver observer);

} // namespace platform::report
