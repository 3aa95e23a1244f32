#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextSearch.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::report {

class PageView;

// The screen preview of a report: opens maximised at the width of the page, pages one under the
// other, a page outline (hidden until asked for), text search across the pages, and printing on
// paper or to a PDF file.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, ActualSize }; // in the order of the zoom box

    PreviewWindow(ReportLayout layout, const QString& reportName, const PreviewSettings& settings,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const ReportLayout& reportLayout() const { return layout_; }
    int pageCount() const { return int(layout_.pages.size()); }
    int currentPage() const;
    void goToPage(int number);

    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom zoom);
    PageView* pageView() const { return pageView_; }

    QTreeWidget* outline() const { return outline_; }
    QWidget* outlinePanel() const;
    void setOutlineVisible(bool visible);

    QLineEdit* searchEdit() const { return searchEdit_; }
    // Searches for the text: a new text highlights every match and goes to the first one from the
    // current page on; the same text again goes to the next match. Returns the number of matches.
    int find(const QString& text);
    const QList<SearchMatch>& matches() const { return matches_; }
    int currentMatch() const { return currentMatch_; }

    // Where the file print goes unless the user picks another: the user's documents folder.
    QString defaultPdfPath() const;
    void printWithDialog();
    void saveAsPdf();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar();
    void buildOutline();
    void applyZoom();
    void showMatch();
    void updatePageLabel();

    ReportLayout layout_;
    QString reportName_;
    PreviewSettings settings_;
    Zoom zoom_ = Zoom::PageWidth;
    PageView* pageView_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QAction* outlineAction_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* searchStatus_ = nullptr;
    QString searchedText_;
    QList<SearchMatch> matches_;
    int currentMatch_ = -1;
};

} // namespace platform::report
