/*
 * Shows a report in a maximised preview dialog while its pages are still being laid out. The
 * paginator lays out the first page in the constructor. A zero-interval timer then lays out more
 * pages in slices of about 40 ms, and after each slice pagesAdded grows the PageView and the
 * outline tree. Going to a page, finding text, printing and saving a PDF need more pages, so they
 * run layOutUpTo, which silences the timer and lays out pages itself while still handling events.
 * The current page is read from the vertical scroll position, and the page label and the outline
 * node follow it. The chosen zoom mode is recomputed whenever the viewport changes size.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/report/PageView.h"
#include "platform/report/PrintProgress.h"
#include "platform/report/PrinterIcon.h"
#include "platform/report/ReportPaginator.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace platform::report {
namespace {

// Pixel width the outline gets each time it is shown.
constexpr int outlinePanelWidth = 180;
// Short enough that the window repaints several times a second while pages are laid out.
constexpr std::chrono::milliseconds layoutStepTime{40};

// The search box starts with a hint; the first click or tab into it selects the hint so that
// typing replaces it.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    // The selection is deferred until this event has been handled, so the edit's own handling of
    // the click cannot undo it. Returning false lets the edit still receive the focus event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
};

// A button that shows only its picture, its name as the tip.
template <typename Slot> void addIconAction(QToolBar* bar, const QIcon& icon, const QString& name, Slot slot)
{
    // Empty text, so the button shows only its icon.
    QAction* action = bar->addAction(icon, QString(), slot);
    action->setToolTip(name);
}

// Re-applies the zoom whenever the visible area changes size.
class OnResize : public QObject {
public:
    OnResize(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false leaves the resize to the viewport's own handling.
        if (event->type() == QEvent::Resize)
            action_();
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

PreviewWindow::PreviewWindow(std::unique_ptr<ReportPaginator> paginator, const QString& reportName,
                             const PreviewSettings& settings, QWidget* parent)
    : QDialog(parent), paginator_(std::move(paginator)), reportName_(reportName), settings_(settings)
{
    setWindowTitle(QStringLiteral("Visualização de Impressão"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    // At least the first page is laid out before the view and the outline read the layout.
    paginator_->layOutPages(1);

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->setSpacing(0);

    pageView_ = new PageView(paginator_->layout(), this);
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setWidget(pageView_);
    scrollArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollArea_->setBackgroundRole(QPalette::Dark);
    // With the bar always shown, the viewport width stays the same when the pages grow past one
    // screen, so the page-width zoom does not change then.
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea_->viewport()->installEventFilter(new OnResize(this, [this] { applyZoom(); }));
    // Any scrolling, by mouse, keys or code, updates the page label and the outline's node.
    connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageLabel(); });

    // Runs after the layout box exists, because the toolbar adds itself to layout(). Added first,
    // it sits above the splitter.
    buildToolBar();
    // Runs after the page view and the toolbar exist: its call to pagesAdded uses pageView_,
    // pageLabel_ and outline_. layoutTimer_ is still null at that point.
    buildOutline();

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(outline_);
    splitter_->addWidget(scrollArea_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    layoutBox->addWidget(splitter_, 1);

    // Needs both splitter_ and outlineAction_, so it runs here and not earlier.
    setOutlineVisible(settings_.outlineVisible);
    applyZoom();
    updatePageLabel();

    // The other pages are laid out in steps short enough for the window to keep repainting.
    layoutTimer_ = new QTimer(this);
    // A zero interval fires whenever the event loop is idle; each firing is held to one slice by
    // layOutStep.
    layoutTimer_->setInterval(0);
    connect(layoutTimer_, &QTimer::timeout, this, &PreviewWindow::layOutStep);
    // A report whose layout finished with the first page never starts the timer.
    if (!paginator_->isComplete())
        layoutTimer_->start();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
    QStyle* look = style();

    bar->addAction(printerIcon(), QStringLiteral("Imprimir"), this, &PreviewWindow::printWithDialog);
    bar->addAction(look->standardIcon(QStyle::SP_FileIcon), QStringLiteral("PDF"), this,
                   &PreviewWindow::saveAsPdf)
        ->setToolTip(QStringLiteral("Salvar em PDF"));
    bar->addSeparator();
    // Checkable, and kept in step by setOutlineVisible, which also blocks its signal.
    outlineAction_ =
        bar->addAction(look->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("Índice"));
    outlineAction_->setCheckable(true);
    connect(outlineAction_, &QAction::toggled, this, &PreviewWindow::setOutlineVisible);
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    zoomBox_->addItems(
        {QStringLiteral("Largura da página"), QStringLiteral("Página inteira"), QStringLiteral("100%")});
    zoomBox_->setToolTip(QStringLiteral("Zoom"));
    bar->addWidget(zoomBox_);
    // activated reports only the user's choices. The item order must match the Zoom values,
    // because the index is cast straight to Zoom and back.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) { setZoom(Zoom(index)); });
    bar->addSeparator();
    addIconAction(bar, look->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primeira página"),
                  [this] { goToPage(1); });
    // On page 1 this asks for page 0, which goToPage clamps.
    addIconAction(bar, look->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Página anterior"),
                  [this] { goToPage(currentPage() - 1); });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setContentsMargins(6, 0, 6, 0);
    // Wide enough from the start for the count that grows while the pages are laid out.
    pageLabel_->setMinimumWidth(
        pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Página 00000 de 00000+")) + 12);
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    addIconAction(bar, look->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Próxima página"),
                  [this] { goToPage(currentPage() + 1); });
    addIconAction(bar, look->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última página"),
                  [this] { goToLastPage(); });
    bar->addSeparator();

    // Starts with the settings' hint text; find treats that text like an empty one.
    searchEdit_ = new QLineEdit(settings_.defaultSearchText, bar);
    searchEdit_->setMinimumWidth(140);
    searchEdit_->setMaximumWidth(180);
    searchEdit_->installEventFilter(new SelectAllOnFocus(searchEdit_));
    bar->addWidget(searchEdit_);
    auto* findAction = bar->addAction(look->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this,
                                      [this] { find(searchEdit_->text()); });
    findAction->setToolTip(QStringLiteral("Localizar"));
    // Enter in the box fires the same action as the button.
    connect(searchEdit_, &QLineEdit::returnPressed, findAction, &QAction::trigger);
    searchStatus_ = new QLabel(bar);
    searchStatus_->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(searchStatus_);
    bar->addSeparator();
    bar->addAction(look->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fechar"), this,
                   &QDialog::accept);
}

void PreviewWindow::buildOutline()
{
    outline_ = new QTreeWidget(this);
    outline_->setHeaderHidden(true);
    outline_->setColumnCount(1);
    // The report's own node stands for page 1. Every node keeps its page number under
    // Qt::UserRole.
    outlineRoot_ = new QTreeWidgetItem(outline_, {reportName_});
    outlineRoot_->setData(0, Qt::UserRole, 1);
    outlineRoot_->setExpanded(true);
    // A node chosen with the mouse or the keys goes to its page; a click on the node already chosen
    // goes back to the top of its page.
    const auto goToNode = [this](QTreeWidgetItem* node) {
        if (node)
            goToPage(node->data(0, Qt::UserRole).toInt());
    };
    connect(outline_, &QTreeWidget::currentItemChanged, this, goToNode);
    // itemClicked also catches a click on the node that is already current, which
    // currentItemChanged does not report.
    connect(outline_, &QTreeWidget::itemClicked, this, goToNode);
    pagesAdded();
}

void PreviewWindow::layOutStep()
{
    // One time-boxed slice, after which the view and the outline catch up.
    paginator_->layOutFor(layoutStepTime);
    pagesAdded();
}

// The view grows by the new pages, the outline gets a node for each of them, and the page count
// shows once the last page is known.
void PreviewWindow::pagesAdded()
{
    const int pages = paginator_->pageCount();
    pageView_->pagesChanged();
    QList<QTreeWidgetItem*> nodes;
    // The child count equals the pages already listed, so only new pages get nodes. With 3
    // children and 7 pages, nodes 4 to 7 are added, all in one batch.
    for (int number = outlineRoot_->childCount() + 1; number <= pages; ++number) {
        auto* node = new QTreeWidgetItem({QStringLiteral("Página %1").arg(number)});
        node->setData(0, Qt::UserRole, number);
        nodes.append(node);
    }
    outlineRoot_->addChildren(nodes);
    // layoutTimer_ is null when this runs from the constructor, through buildOutline.
    if (paginator_->isComplete() && layoutTimer_)
        layoutTimer_->stop();
    updatePageLabel();
}

bool PreviewWindow::layOutUpTo(int count, QProgressDialog* progress)
{
    const auto wanted = [&] {
        // A count of 0 or less asks for every page; a positive count asks for at least that many
        // pages.
        return count <= 0 ? !paginator_->isComplete() : paginator_->pageCount() < count;
    };
    if (!wanted())
        return true;
    // The timer's steps wait meanwhile: it is the only other caller of the paginator.
    const QSignalBlocker quiet(layoutTimer_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor on every way out, whether return, cancel or exception.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    while (wanted()) {
        QElapsedTimer step;
        step.start();
        while (wanted() && step.elapsed() < layoutStepTime.count())
            paginator_->layOutPages(paginator_->pageCount() + 1);
        pagesAdded();
        if (progress) {
            progress->setLabelText(QStringLiteral("Preparando as páginas: %1").arg(paginator_->pageCount()));
            // With a progress dialog, user input is handled so that its cancel button works.
            // Without one, user input is held back so that no click or key starts other work
            // inside this loop.
            QCoreApplication::processEvents();
            if (progress->wasCanceled())
                return false;
        } else {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    return true;
}

const ReportLayout& PreviewWindow::reportLayout()
{
    // Forces the whole report to be laid out; without a progress dialog this cannot be cancelled.
    layOutUpTo(0);
    return paginator_->layout();
}

bool PreviewWindow::isLayoutComplete() const
{
    return paginator_->isComplete();
}

int PreviewWindow::pageCount() const
{
    return paginator_->pageCount();
}

QWidget* PreviewWindow::outlinePanel() const
{
    return outline_;
}

void PreviewWindow::setOutlineVisible(bool visible)
{
    outline_->setVisible(visible);
    if (visible) {
        const int total = splitter_->width();
        // In a 1200-pixel splitter the outline gets 180 and the pages 1020.
        splitter_->setSizes({outlinePanelWidth, std::max(0, total - outlinePanelWidth)});
    }
    // Setting the check would otherwise fire toggled and call this method again.
    const QSignalBlocker quiet(outlineAction_);
    outlineAction_->setChecked(visible);
}

int PreviewWindow::currentPage() const
{
    // goToPage scrolls to gapPixels above a page's top, so adding the gap back lands exactly on
    // that page's top and gives its number.
    return pageView_->pageAt(scrollArea_->verticalScrollBar()->value() + PageView::gapPixels);
}

void PreviewWindow::goToPage(int number)
{
    // A page that is not yet laid out waits for the layout to reach it. The number is then clamped
    // to the pages that exist.
    layOutUpTo(number);
    number = std::clamp(number, 1, pageCount());
    // Leaves the gap above the page visible at the top edge.
    scrollArea_->verticalScrollBar()->setValue(pageView_->pageRect(number).top() - PageView::gapPixels);
    // setValue emits nothing when the value is unchanged, so the label is refreshed here too.
    updatePageLabel();
}

void PreviewWindow::goToLastPage()
{
    layOutUpTo(0);
    goToPage(pageCount());
}

void PreviewWindow::setZoom(Zoom zoom)
{
    zoom_ = zoom;
    zoomBox_->setCurrentIndex(int(zoom));
    applyZoom();
}

void PreviewWindow::applyZoom()
{
    // The page is read before the zoom changes, so the view can return to it afterwards.
    const int page = currentPage();
    const QSize area = scrollArea_->viewport()->size();
    switch (zoom_) {
    case Zoom::PageWidth:
        pageView_->setPixelsPerMm(pageView_->pixelsPerMmForWidth(area.width()));
        break;
    case Zoom::WholePage:
        pageView_->setPixelsPerMm(pageView_->pixelsPerMmForPage(area));
        break;
    case Zoom::ActualSize:
        // Logical dots per inch over 25.4 mm: 96 dpi gives about 3.78 px/mm.
        pageView_->setPixelsPerMm(logicalDpiX() / 25.4);
        break;
    }
    goToPage(page);
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    applyZoom();
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window manager maximises the window once it is mapped; without one nothing happens.
    QTimer::singleShot(0, this, &PreviewWindow::fillScreenUnlessMaximised);
}

void PreviewWindow::fillScreenUnlessMaximised()
{
    const QScreen* screen = this->screen();
    if (!screen || !isVisible())
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // A frame that already covers the available area means the window manager maximised the
    // window.
    if (frame.width() >= area.width() && frame.height() >= area.height())
        return;
    const QMargins decoration(geometry().left() - frame.left(), geometry().top() - frame.top(),
                              frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    // The window's inner geometry is the available area less the frame's borders, so the frame
    // just fills the screen's free area.
    setGeometry(area.marginsRemoved(decoration));
}

QString PreviewWindow::pageLabelText() const
{
    // "de 120+" while the count is still growing.
    if (!paginator_->isComplete())
        return QStringLiteral("Página %1 de %2+").arg(currentPage()).arg(pageCount());
    return QStringLiteral("Página %1 de %2").arg(currentPage()).arg(pageCount());
}

void PreviewWindow::updatePageLabel()
{
    pageLabel_->setText(pageLabelText());
    followPageInOutline();
}

// The outline's node is the page shown, however the view got there. Choosing it goes to no page:
// the view is already there, and going again would pull a page scrolled into back to its top.
void PreviewWindow::followPageInOutline()
{
    const int page = currentPage();
    const QTreeWidgetItem* chosen = outline_->currentItem();
    // Only page numbers are compared, so on page 1 the report's node can stay chosen instead of
    // the "Página 1" node.
    if (chosen && chosen->data(0, Qt::UserRole).toInt() == page)
        return; // the report's node stands for page 1 as well
    // child() returns null for a page that has no node yet. The blocker keeps setCurrentItem from
    // triggering goToNode.
    if (QTreeWidgetItem* node = outlineRoot_->child(page - 1)) {
        const QSignalBlocker quiet(outline_);
        outline_->setCurrentItem(node);
    }
}

int PreviewWindow::find(const QString& text)
{
    // A new text searches the whole report, which forces full layout through reportLayout; an
    // empty text or the hint text gives no matches. The first match at or after the current page
    // is chosen, falling back to the first match overall.
    if (text != searchedText_) {
        searchedText_ = text;
        const bool searchable = !text.isEmpty() && text != settings_.defaultSearchText;
        matches_ = searchable ? findText(reportLayout(), text, defaultMeasurer()) : QList<SearchMatch>{};
        pageView_->setHighlights(matches_);
        const int from = currentPage();
        const auto first = std::find_if(matches_.cbegin(), matches_.cend(),
                                        [from](const SearchMatch& match) { return match.page >= from; });
        currentMatch_ = matches_.isEmpty()         ? -1
                        : first == matches_.cend() ? 0
                                                   : int(first - matches_.cbegin());
    } else if (!matches_.isEmpty()) {
        // The same text again steps to the next match and wraps: with 5 matches, match 4 is
        // followed by match 0.
        currentMatch_ = (currentMatch_ + 1) % int(matches_.size());
    }
    showMatch();
    return int(matches_.size());
}

void PreviewWindow::showMatch()
{
    if (currentMatch_ < 0) {
        // Text that was searched but not found gets a message; an empty search clears the status.
        searchStatus_->setText(searchedText_.isEmpty() ? QString() : QStringLiteral("Texto não encontrado"));
        return;
    }
    const SearchMatch& match = matches_.at(currentMatch_);
    goToPage(match.page);
    const QRect rect = pageView_->matchRect(match);
    // Centres on the match, with margins of its width sideways and three times its height
    // vertically.
    scrollArea_->ensureVisible(rect.center().x(), rect.center().y(), rect.width(), rect.height() * 3);
    searchStatus_->setText(QStringLiteral("%1 de %2").arg(currentMatch_ + 1).arg(matches_.size()));
    updatePageLabel();
}

QString PreviewWindow::defaultPdfPath() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents folder is unknown or missing.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(settings_.defaultFileName);
}

void PreviewWindow::printWithDialog()
{
    // The dialog offers the page range, which needs every page.
    if (!layOutUpTo(0))
        return;
    const ReportLayout& layout = paginator_->layout();
    // A fresh printer each time: the report keeps no printer settings between prints.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(reportName_);
    printer.setPageLayout(layout.page.pageLayout());
    // With no printer installed, the dialog starts on PDF output to the default path.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(defaultPdfPath());
    }
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintShowPageSize);
    // The page-range fields are limited to the pages that exist, which is why every page is laid
    // out first.
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        const bool range = printer.printRange() == QPrinter::PageRange;
        PrintProgress progress(this, QStringLiteral("Imprimindo"));
        const PageProgress showPage = progress.pageProgress();
        // Returning true lets rendering go on; a cancel in the progress window stops the print job
        // and then renders nothing more.
        const auto pageOrAbort = [&](int page, int firstPage, int lastPage) {
            if (showPage(page, firstPage, lastPage))
                return true;
            printer.abort(); // while the job is still open, so that none of it reaches the paper
            return false;
        };
        const bool printed = renderReport(printer, layout, range ? printer.fromPage() : 1,
                                          range ? printer.toPage() : 0, pageOrAbort);
        // A file print stopped half-way is no print.
        if (!printed && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
    } catch (const std::exception& error) {
        // Shown through the application rather than let out of the slot.
        platform::Application::instance()->showException(error);
    }
}

void PreviewWindow::saveAsPdf()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Salvar em PDF"), defaultPdfPath(), QStringLiteral("Arquivos PDF (*.pdf)"));
    // An empty name means the save dialog was cancelled.
    if (fileName.isEmpty())
        return;
    try {
        writePdfWithProgress(fileName);
    } catch (const std::exception& error) {
        platform::Application::instance()->showException(error);
    }
}

bool PreviewWindow::writePdfWithProgress(const QString& fileName)
{
    PrintProgress progress(this, QStringLiteral("Salvando em PDF"));
    // One progress window covers both laying out and writing. A cancel during layout returns false
    // before any file is written.
    if (!layOutUpTo(0, progress.dialog()))
        return false;
    return writePdf(paginator_->layout(), fileName, reportName_, progress.pageProgress());
}

} // namespace platform::report
