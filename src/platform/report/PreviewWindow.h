#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextSearch.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QTimer;
class QTreeWidgetItem;

namespace platform::report {

class PageView;
class ReportPaginator;

// The screen preview of a report: opens maximised at the width of the page, pages one under the
// other, a page outline (hidden until asked for), text search across the pages, and printing on
// paper or to a PDF file. It shows the first page at once and lays out the others in short steps
// while the window goes on answering; the page count shows once it is known.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, ActualSize }; // in the order of the zoom box

    PreviewWindow(std::unique_ptr<ReportPaginator> paginator, const QString& reportName,
                  const PreviewSettings& settings, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The whole layout, finished first when it is still under way.
    const ReportLayout& reportLayout();
    bool isLayoutComplete() const;
    // The pages laid out so far: all of them once the layout is complete.
    int pageCount() const;
    int currentPage() const;
    // Goes to the page, laying the pages up to it out first; past the last page goes to the last.
    void goToPage(int number);
    void goToLastPage();
    QString pageLabelText() const;

    // Where a window manager did not maximise the window (or there is none), it takes the screen's
    // available area itself.
    void fillScreenUnlessMaximised();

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
    // Writes every page to the file, showing the page being written with a way to stop; a stopped
    // write leaves no file. Returns false when stopped.
    bool writePdfWithProgress(const QString& fileName);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    void buildOutline();
    void layOutStep();
    void pagesAdded();
    // Lays pages out (all of them when count is 0) in steps, letting the window repaint between
    // them; a progress dialog, when given, can stop it. Returns false when stopped.
    bool layOutUpTo(int count, QProgressDialog* progress = nullptr);
    void applyZoom();
    void showMatch();
    // The page count and the current page in the tool bar and in the outline.
    void updatePageLabel();
    void followPageInOutline();

    std::unique_ptr<ReportPaginator> paginator_;
    QTimer* layoutTimer_ = nullptr;
    QTreeWidgetItem* outlineRoot_ = nullptr;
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
