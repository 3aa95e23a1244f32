#include "platform/report/PrintProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace platform::report {
namespace {
// A short print comes and goes without a dialog flashing up.
constexpr int showAfterMilliseconds = 400;
// Before the dialog shows, the window under it is still repainted this often.
constexpr int repaintEveryMilliseconds = 100;
} // namespace

PrintProgress::PrintProgress(QWidget* parent, const QString& title)
    : dialog_(std::make_unique<QProgressDialog>(parent))
{
    dialog_->setWindowTitle(title);
    dialog_->setLabelText(QStringLiteral("Preparando as páginas..."));
    dialog_->setCancelButtonText(QStringLiteral("Cancelar"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(showAfterMilliseconds);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setRange(0, 0);
    dialog_->setValue(0);
    sinceEvents_.start();
}

PrintProgress::~PrintProgress() = default;

PageProgress PrintProgress::pageProgress()
{
    return [this](int page, int firstPage, int lastPage) {
        const int pages = lastPage - firstPage + 1;
        if (dialog_->maximum() != pages)
            dialog_->setRange(0, pages);
        dialog_->setLabelText(
            QStringLiteral("Gravando a página %1 de %2").arg(page - firstPage + 1).arg(pages));
        // A modal progress dialog lets the events through when its value changes: the window under it
        // repaints, and a click on "Cancelar" arrives.
        dialog_->setValue(page - firstPage);
        if (!dialog_->isVisible() && sinceEvents_.elapsed() >= repaintEveryMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceEvents_.restart();
        }
        return !dialog_->wasCanceled();
    };
}

} // namespace platform::report
