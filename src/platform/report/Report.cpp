#include "platform/report/Report.h"

#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportPaginator.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Application.h"

#include <utility>

namespace platform::report {
namespace {
PreviewObserver& observerSlot()
{
    static PreviewObserver observer;
    return observer;
}
} // namespace

ReportLayout Report::generate(const TextMeasurer& measurer)
{
    return paginate(measurer)->takeLayout();
}

std::unique_ptr<ReportPaginator> Report::paginate(const TextMeasurer& measurer)
{
    if (beforePrint)
        beforePrint();
    return std::make_unique<ReportPaginator>(page, header, detail, measurer);
}

void Report::print(QWidget* parent)
{
    // The preview opens on the first page and works out the others while it is shown.
    PreviewWindow window(paginate(), name, preview, parent);
    if (observerSlot()) {
        window.show();
        // Lets the window take its maximised size before it is looked at.
        platform::Application::processMessages();
        observerSlot()(window);
        window.close();
        return;
    }
    window.exec();
}

void Report::printToPdf(const QString& fileName)
{
    writePdf(generate(), fileName, name);
}

PreviewObserver setPreviewObserver(PreviewObserver observer)
{
    return std::exchange(observerSlot(), std::move(observer));
}

} // namespace platform::report
