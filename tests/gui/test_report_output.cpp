// Real output: a PDF read back with poppler's tools, and the screen preview.
#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Starts the tool and waits with no time limit (-1). EXPECT rather than ASSERT lets a failing tool
// still return its standard output, so the caller's own checks fail on it, with standard error
// shown in the exit-code message. Output is decoded as UTF-8 so accented text compares equal.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pageText(const QString& pdf, int page)
{
    // -f and -l both set to the same number limit pdftotext to that one page. "-" sends the text
    // to standard output, where run() captures it. -layout keeps each memo line on a line of its
    // own.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), pdf, QStringLiteral("-")});
}

// A header with a label and the page number, and a memo of numbered lines that fills two pages
// (62 lines of Courier New 10 pt fit under the header) with one word on the second.
Report twoPageReport()
{
    Report report;
    report.header.heightMm = 32.808;
    TextPlacement name;
    name.leftMm = 14.023;
    name.topMm = 10.319;
    name.font = {QStringLiteral("Draft 10cpi"), 12, true};
    report.header.addLabel(name, QStringLiteral("CAMARA MUNICIPAL DE SÃO JOÃO"));
    PageNumberLabel number;
    number.leftMm = 175.684;
    number.topMm = 23.813;
    number.widthMm = 10.054;
    number.alignment = Qt::AlignRight;
    number.font = {QStringLiteral("Roman 20cpi"), 8, false};
    number.prefix = QStringLiteral("Página ");
    report.header.pageNumber = number;
    report.detail.memo.leftMm = 10.054;
    report.detail.memo.topMm = 0.529;
    report.detail.memo.widthMm = 178.594;
    report.detail.memo.font = {QStringLiteral("Courier New"), 10, false};
    QStringList lines;
    // The number is padded to three digits (7 gives "Linha 007 do relatório"), so a search for
    // "Linha 063" cannot also match inside another line.
    for (int i = 1; i <= 70; ++i)
        lines << QStringLiteral("Linha %1 do relatório").arg(i, 3, 10, QLatin1Char('0'));
    // Index 65 is "Linha 066". With 62 lines on the first page it falls on page two, and it is the
    // only line containing "orçamento", which the search test relies on.
    lines[65] += QStringLiteral(" contém orçamento");
    report.detail.memo.text = lines.join(QLatin1Char('\n'));
    return report;
}

} // namespace

TEST(ReportPdf, TwoPagesOfA4WithTheHeaderOnEachAndTheMemoGoingOn)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("relatorio.pdf"));
    Report report = twoPageReport();
    report.printToPdf(pdf);

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // The trailing \n makes the count exactly 2, so a count such as 20 would not match.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // 595 x 842 points is how pdfinfo reports an A4 page.
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Report")))) << info.toStdString();

    const QString first = pageText(pdf, 1);
    const QString second = pageText(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("CAMARA MUNICIPAL DE SÃO JOÃO")));
    EXPECT_TRUE(first.contains(QStringLiteral("Página 1")));
    EXPECT_TRUE(first.contains(QStringLiteral("Linha 001 do relatório")));
    EXPECT_TRUE(first.contains(QStringLiteral("Linha 062 do relatório")));
    EXPECT_FALSE(first.contains(QStringLiteral("Linha 063")));
    EXPECT_TRUE(second.contains(QStringLiteral("CAMARA MUNICIPAL DE SÃO JOÃO")));
    EXPECT_TRUE(second.contains(QStringLiteral("Página 2")));
    EXPECT_TRUE(second.contains(QStringLiteral("Linha 063 do relatório")));
    EXPECT_TRUE(second.contains(QStringLiteral("Linha 070 do relatório")));
}

TEST(ReportPdf, BeforePrintRunsAtEveryPrintAndAnUnwritableFileIsAnError)
{
    QTemporaryDir folder;
    Report report = twoPageReport();
    int prints = 0;
    // The hook captures the report by reference and rewrites the memo on each call, so the printed
    // text shows which call it was.
    report.beforePrint = [&] { report.detail.memo.text = QStringLiteral("impressão %1").arg(++prints); };
    report.printToPdf(folder.filePath(QStringLiteral("a.pdf")));
    report.printToPdf(folder.filePath(QStringLiteral("b.pdf")));
    EXPECT_EQ(prints, 2);
    // Only "impressão 2" in b.pdf shows that the hook ran before the second print's layout was
    // made.
    EXPECT_TRUE(
        pageText(folder.filePath(QStringLiteral("b.pdf")), 1).contains(QStringLiteral("impressão 2")));

    // The subfolder "sem/pasta" does not exist inside the temporary folder, so the file cannot be
    // created and printToPdf must throw EInOutError.
    EXPECT_THROW(report.printToPdf(folder.filePath(QStringLiteral("sem/pasta/c.pdf"))),
                 platform::EInOutError);
}

class ReportPreview : public ::testing::Test {
protected:
    // The preview shown by print(), taken apart by the check while it is open.
    void preview(Report& report, const std::function<void(PreviewWindow&)>& check)
    {
        bool seen = false;
        // setPreviewObserver returns the observer it replaces, which is put back after print() so
        // later tests see the old behaviour. `seen` guards against the check never running, which
        // would otherwise pass silently.
        const PreviewObserver previous = setPreviewObserver([&](PreviewWindow& window) {
            seen = true;
            check(window);
        });
        report.print();
        setPreviewObserver(previous);
        EXPECT_TRUE(seen);
    }
};

TEST_F(ReportPreview, OpensMaximisedAtPageWidthWithTheOutlineBuiltButHidden)
{
    Report report = twoPageReport();
    preview(report, [](PreviewWindow& window) {
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        // A maximised window's frame should fill exactly the screen's available area.
        EXPECT_EQ(window.frameGeometry().size(), window.screen()->availableGeometry().size());
        EXPECT_EQ(window.pageCount(), 2);
        EXPECT_EQ(window.currentPage(), 1);
        EXPECT_EQ(window.zoom(), PreviewWindow::Zoom::PageWidth);
        const PageView* view = window.pageView();
        // At page width, one page plus a gap on each side fills the viewport's width, within 1
        // pixel for rounding.
        EXPECT_NEAR(view->pageRect(1).width() + 2 * PageView::gapPixels, view->parentWidget()->width(), 1);

        // The outline is built before it is first shown: its nodes are checked while it is still
        // hidden.
        EXPECT_FALSE(window.outlinePanel()->isVisible());
        const QTreeWidget* outline = window.outline();
        ASSERT_EQ(outline->topLevelItemCount(), 1);
        const QTreeWidgetItem* root = outline->topLevelItem(0);
        EXPECT_EQ(root->text(0), "Report");
        ASSERT_EQ(root->childCount(), 2);
        EXPECT_EQ(root->child(0)->text(0), "Página 1");
        EXPECT_EQ(root->child(1)->text(0), "Página 2");
        window.setOutlineVisible(true);
        EXPECT_TRUE(window.outlinePanel()->isVisible());

        EXPECT_EQ(window.searchEdit()->text(), "<Texto a localizar>");
        // Only the file name is checked here, because the folder depends on HOME (see the
        // print-dialog test).
        EXPECT_EQ(window.defaultPdfPath().section(QLatin1Char('/'), -1), "Report.pdf");
    });
}

TEST_F(ReportPreview, SearchFindsAndHighlightsAWordOnTheSecondPage)
{
    Report report = twoPageReport();
    preview(report, [](PreviewWindow& window) {
        // Searching for the placeholder prompt finds nothing rather than matching the field's own
        // text.
        EXPECT_EQ(window.find(QStringLiteral("<Texto a localizar>")), 0);
        EXPECT_EQ(window.find(QStringLiteral("ORÇAMENTO")), 1); // letter case does not matter
        ASSERT_EQ(window.matches().size(), 1);
        const SearchMatch match = window.matches().front();
        EXPECT_EQ(match.page, 2);
        EXPECT_EQ(window.currentPage(), 2);

        // The match is painted behind the text, and only there.
        const QImage page = window.pageView()->grab(window.pageView()->matchRect(match)).toImage();
        int highlighted = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                highlighted += page.pixelColor(x, y) == QColor(255, 235, 59);
        // An exact match with the highlight colour (255, 235, 59) must cover over a third of the
        // match rectangle. The glyphs drawn on top take up the rest.
        EXPECT_GT(highlighted, page.width() * page.height() / 3);

        // All 70 lines contain the phrase. The current match stays on page 2, where the window
        // already was.
        EXPECT_EQ(window.find(QStringLiteral("do relatório")), 70);
        EXPECT_EQ(window.matches().at(window.currentMatch()).page,
                  2); // searching goes on from the current page
        window.goToPage(1);
        EXPECT_EQ(window.currentPage(), 1);
        EXPECT_EQ(window.find(QStringLiteral("inexistente")), 0);
    });
}

// The outline's chosen node is the page shown, whichever way the view got there; choosing a node
// goes to its page, and the view going there chooses nothing again.
TEST_F(ReportPreview, TheOutlineFollowsThePageShown)
{
    Report report = twoPageReport();
    QStringList lines;
    // With 62 lines to a page, 300 lines need ceil(300/62) = 5 pages.
    for (int i = 1; i <= 300; ++i) // five pages
        lines << QStringLiteral("Linha %1").arg(i, 3, 10, QLatin1Char('0'));
    report.detail.memo.text = lines.join(QLatin1Char('\n'));
    preview(report, [](PreviewWindow& window) {
        window.setOutlineVisible(true);
        QTreeWidget* outline = window.outline();
        QScrollBar* scroll = window.findChild<QScrollArea*>()->verticalScrollBar();
        const PageView* view = window.pageView();
        const auto chosen = [&] {
            // An empty string stands for "no node chosen", so a missing selection fails the
            // comparisons instead of dereferencing null.
            return outline->currentItem() ? outline->currentItem()->text(0) : QString();
        };
        const auto page = [](int number) { return QStringLiteral("Página %1").arg(number); };
        ASSERT_EQ(window.pageCount(), 5);
        EXPECT_EQ(chosen(), page(1));

        // Scrolled into the middle of page 3: the node follows and the view stays where it was.
        const int middleOfThree = view->pageRect(3).center().y();
        // The view's y coordinates are used directly as scroll offsets: the page view is the
        // scroll area's whole content.
        scroll->setValue(middleOfThree);
        EXPECT_EQ(window.currentPage(), 3);
        EXPECT_EQ(chosen(), page(3));
        // Choosing the outline node in response to scrolling must not move the view back to the
        // page top.
        EXPECT_EQ(scroll->value(), middleOfThree);

        window.goToPage(5); // the buttons of the tool bar
        EXPECT_EQ(chosen(), page(5));
        // From page 5 the single match for "Linha 070" is on page 2 (70 > 62), so the search wraps
        // round and the outline follows.
        EXPECT_EQ(window.find(QStringLiteral("Linha 070")), 1);
        EXPECT_EQ(window.currentPage(), 2);
        EXPECT_EQ(chosen(), page(2));
        // Key_PageDown goes to the scroll area, the way a user scrolls. The next check only asks
        // that the outline agree with whatever page this reaches.
        QTest::keyClick(window.findChild<QScrollArea*>(), Qt::Key_PageDown);
        EXPECT_GT(scroll->value(), view->pageRect(2).top());
        EXPECT_EQ(chosen(), page(window.currentPage()));

        // Chosen in the outline, by mouse or keys: the view goes to the top of that page.
        const QTreeWidgetItem* root = outline->topLevelItem(0);
        // child(3) is the fourth page node, "Página 4".
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          outline->visualItemRect(root->child(3)).center());
        EXPECT_EQ(window.currentPage(), 4);
        // The view stops one gap above the page, so the gap over the page's top edge stays
        // visible.
        EXPECT_EQ(scroll->value(), view->pageRect(4).top() - PageView::gapPixels);
        EXPECT_EQ(chosen(), page(4));
        QTest::keyClick(outline, Qt::Key_Down);
        EXPECT_EQ(window.currentPage(), 5);
        // Key_Home chooses the root node, which leads to page 1 and scroll offset 0.
        QTest::keyClick(outline, Qt::Key_Home);
        EXPECT_EQ(chosen(), QStringLiteral("Report"));
        EXPECT_EQ(window.currentPage(), 1);
        EXPECT_EQ(scroll->value(), 0);
        // The report's node stands for page 1: scrolling within page 1 keeps it.
        scroll->setValue(view->pageRect(1).center().y());
        EXPECT_EQ(chosen(), QStringLiteral("Report"));
        // The status label counts pages as "Página n de total".
        EXPECT_EQ(window.pageLabelText(), QStringLiteral("Página 1 de 5"));
    });
}

TEST_F(ReportPreview, PrintsThroughThePrintDialogToReportPdfInTheDocumentsFolder)
{
    // A home of our own, so the default file lands where the test can look.
    QTemporaryDir home;
    // Documents has to exist under the substitute HOME for the default path to resolve inside it.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QString expected = QDir(home.path()).filePath(QStringLiteral("Documents/Report.pdf"));

    // With a real printer installed the dialog would send the pages to paper: there it is only opened.
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    Report report = twoPageReport();
    QString offeredFile;
    preview(report, [&](PreviewWindow& window) {
        EXPECT_EQ(window.defaultPdfPath(), expected);
        // printWithDialog blocks in the dialog's own loop, so this zero-delay timer fires only
        // once the dialog is the active modal widget. The file name is read before the dialog
        // closes.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            offeredFile = dialog->printer()->outputFileName();
            if (noPrinter)
                dialog->accept();
            else
                dialog->reject();
        });
        window.printWithDialog();
    });
    // HOME is restored before the early return, so the process environment is reset either way.
    qputenv("HOME", savedHome);
    if (!noPrinter)
        return;

    // The rest runs only when accepting the dialog wrote the PDF instead of sending it to a
    // printer.
    EXPECT_EQ(offeredFile, expected);
    ASSERT_TRUE(QFile::exists(expected));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {expected})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    EXPECT_TRUE(pageText(expected, 2).contains(QStringLiteral("Página 2")));
}
