#pragma once

#include "platform/report/ReportRenderer.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace platform::report {

// The progress dialog of a long print or PDF: the page being written out of how many, and
// "Cancelar" to stop. The window under it keeps repainting while the pages are written.
class PrintProgress {
public:
    PrintProgress(QWidget* parent, const QString& title);
    ~PrintProgress();

    QProgressDialog* dialog() const { return dialog_.get(); }
    // Shows the page about to be written; false once the user has asked to stop.
    PageProgress pageProgress();

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceEvents_;
};

} // namespace platform::report
