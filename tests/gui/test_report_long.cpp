// A report of thousands of lines, from the run's report text to the preview and the PDF: the text
// and its order as the run wrote them, the preview on its first page while the others are still
// being laid out, jumping and searching across pages not yet laid out, and a PDF with every page
// that a stopped write never leaves behind.
#include "app/UErros.h"
#include "app/UPrincipalTavro.h"
#include "geracao/StatusRelatorio.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/PrintProgress.h"
#include "platform/report/ReportPaginator.h"
#include "platform/report/ReportRenderer.h"
#include "support/MessageBoxRecorder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

constexpr int problemas = 700; // 4,205 report lines: 68 pages of 62 lines
// Two opening lines, six lines per problem and three closing lines.
constexpr int linhasDoRelatorio = 2 + 6 * problemas + 3;
// Ceiling division by 62 lines per page: (4205 + 61) / 62 = 68.
constexpr int paginas = (linhasDoRelatorio + 61) / 62;

QString problema(int i)
{
    // The number is zero-padded to five digits, e.g. 1.1.00350, so each problem text is distinct
    // and can be searched for.
    return QStringLiteral("PLANO_DIARIO_GERAL == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. 1.1.%1)")
        .arg(i, 5, 10, QLatin1Char('0'));
}

const QString solucao = QStringLiteral("INFORME NO MODULO \"DIÁRIO RAZÃO JORB\" MENU \"PLANO DE CONTAS\"");

// Runs an external tool with no timeout and returns its standard output as UTF-8; if the tool does
// not finish, the EXPECT reports it and whatever was read, possibly nothing, is returned.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The report text of a run with many problems, written through the main window as the run does.
class RelatorioLongo : public ::testing::Test {
protected:
    // Writes the header, then for each problem one "P" entry with its text and one "S" entry with
    // the shared solution, then the closing, all of which ends up in janela's Memo1.
    void SetUp() override
    {
        geracao::StatusRelatorio status(janela);
        status.iniciar();
        status.escreverCabecalho();
        for (int i = 1; i <= problemas; ++i) {
            status.ESCREVE_ERRO(problema(i), QStringLiteral("P"));
            status.ESCREVE_ERRO(solucao, QStringLiteral("S"));
        }
        status.escreverFechamento();
    }

    // Opens "Visualizar Erros" with the report text, clicks "Imprimir" and hands the preview over.
    void naPrevia(const std::function<void(PreviewWindow&)>& check)
    {
        // vista proves the observer, and so the check, actually ran; the previous observer is put
        // back afterwards.
        bool vista = false;
        const PreviewObserver anterior = setPreviewObserver([&](PreviewWindow& previa) {
            vista = true;
            check(previa);
        });
        // The zero timer fires once the event loop runs inside MostrarFrmErros, after FrmErros
        // exists, and then calls BitBtn1Click and BitBtn2Click in that order.
        QTimer::singleShot(0, [] {
            ASSERT_NE(FrmErros, nullptr);
            FrmErros->BitBtn1Click();
            FrmErros->BitBtn2Click();
        });
        MostrarFrmErros(
            janela.Memo1.toPlainText(),
            [] {
                return DadosCliente{QStringLiteral("PREFEITURA"), {}, {}};
            },
            QStringLiteral("2015"));
        setPreviewObserver(anterior);
        EXPECT_TRUE(vista);
    }

    // Each test gets its own main window, built before SetUp writes into it.
    TfrmPrincipalTavro janela;
};

TEST_F(RelatorioLongo, TheTextKeepsEveryLineInTheOrderTheRunWroteIt)
{
    const QStringList linhas = janela.Memo1.toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(linhas.size(), linhasDoRelatorio);
    EXPECT_EQ(linhas.at(0), geracao::linhas_relatorio::CABECALHO);
    EXPECT_EQ(linhas.at(1), QString());
    for (int i : {1, 350, problemas}) {
        SCOPED_TRACE(i);
        // Start index of problem i: the 2 opening lines plus 6 per earlier problem, e.g. problem
        // 350 starts at 2 + 6 × 349 = 2096.
        const int bloco = 2 + 6 * (i - 1);
        EXPECT_EQ(linhas.mid(bloco, 6), (QStringList{geracao::linhas_relatorio::BANNER_PROBLEMA, problema(i),
                                                     geracao::linhas_relatorio::BANNER_SOLUCAO, solucao,
                                                     geracao::linhas_relatorio::FIM_BLOCO, QString()}));
    }
    // The closing three lines are REGUA, the contagem line for 700, then REGUA again.
    EXPECT_EQ(linhas.mid(linhasDoRelatorio - 3),
              (QStringList{geracao::linhas_relatorio::REGUA, geracao::linhas_relatorio::contagem(problemas),
                           geracao::linhas_relatorio::REGUA}));
    EXPECT_EQ(geracao::QtdErros, problemas);
}

TEST_F(RelatorioLongo, ThePreviewShowsPageOneFirstThenCountsAndReachesEveryPage)
{
    naPrevia([](PreviewWindow& previa) {
        // The preview opens on page 1 with at least that page laid out; later pages may still be
        // pending.
        EXPECT_EQ(previa.currentPage(), 1);
        EXPECT_GE(previa.pageCount(), 1);

        // Jumping ahead lays the pages up to there out; the last page needs them all.
        previa.goToPage(40);
        EXPECT_EQ(previa.currentPage(), 40);
        EXPECT_GE(previa.pageCount(), 40);
        previa.goToLastPage();
        EXPECT_TRUE(previa.isLayoutComplete());
        EXPECT_EQ(previa.pageCount(), paginas);
        EXPECT_EQ(previa.currentPage(), paginas);
        EXPECT_EQ(previa.pageLabelText(), QStringLiteral("Página %1 de %1").arg(paginas));
        ASSERT_EQ(previa.outline()->topLevelItem(0)->childCount(), paginas);
        EXPECT_EQ(previa.outline()->topLevelItem(0)->child(paginas - 1)->text(0),
                  QStringLiteral("Página %1").arg(paginas));

        const ReportLayout& layout = previa.reportLayout();
        EXPECT_EQ(layout.memoLines.size(), linhasDoRelatorio);
        EXPECT_EQ(layout.memoLines.back(), geracao::linhas_relatorio::REGUA);

        previa.goToPage(1);
        // Searching from page 1 for the closing text finds one match, on the last page, and moves
        // the view there.
        EXPECT_EQ(previa.find(QStringLiteral("FORAM ENCONTRADOS")), 1);
        EXPECT_EQ(previa.matches().front().page, paginas);
        EXPECT_EQ(previa.currentPage(), paginas);
    });
}

TEST_F(RelatorioLongo, SearchFromTheFirstPageFindsWhatIsNotLaidOutYet)
{
    naPrevia([](PreviewWindow& previa) {
        // The last problem sits on the final page, so the search must lay out every remaining page
        // to find it.
        EXPECT_EQ(previa.find(problema(problemas)), 1);
        EXPECT_TRUE(previa.isLayoutComplete());
        EXPECT_EQ(previa.currentPage(), paginas);
    });
}

TEST_F(RelatorioLongo, ThePdfHoldsEveryPageAndEndsWithTheCountOfProblems)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("Report.pdf"));
    // The PDF is written from inside the preview, with its progress dialog.
    naPrevia([&](PreviewWindow& previa) { EXPECT_TRUE(previa.writePdfWithProgress(pdf)); });

    // pdfinfo reports the page count; pdftotext -layout then extracts only the last page to
    // standard output.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas))))
        << info.toStdString();
    const QString ultima = run(QStringLiteral("pdftotext"),
                               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(paginas),
                                QStringLiteral("-l"), QString::number(paginas), pdf, QStringLiteral("-")});
    EXPECT_TRUE(ultima.contains(QStringLiteral("Página %1").arg(paginas)));
    EXPECT_TRUE(ultima.contains(geracao::linhas_relatorio::contagem(problemas))) << ultima.toStdString();
    EXPECT_TRUE(ultima.trimmed().endsWith(geracao::linhas_relatorio::REGUA)) << ultima.toStdString();
    // Nothing but the finished PDF is left in the folder.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("Report.pdf")});
}

TEST(RelatorioInterrompido, AStoppedPdfLeavesNoFileAndKeepsAnOlderOne)
{
    HeaderBand header;
    header.heightMm = 32.808;
    DetailBand detail;
    detail.memo.widthMm = 178.594;
    detail.memo.font = {QStringLiteral("Courier New"), 10, false};
    QStringList linhas;
    // 620 lines fill exactly 10 pages of 62.
    for (int i = 1; i <= 62 * 10; ++i)
        linhas << QStringLiteral("linha %1").arg(i);
    detail.memo.text = linhas.join(QLatin1Char('\n'));
    const ReportLayout layout = layoutReport(PageSetup{}, header, detail, defaultMeasurer());
    ASSERT_EQ(layout.pages.size(), 10);

    QTemporaryDir pasta;
    const QString novo = pasta.filePath(QStringLiteral("novo.pdf"));
    int escritas = 0;
    // The callback gets the page being written and the first and last pages; returning false stops
    // the write, so pages 1 to 3 go on and page 4 stops it.
    const auto pararNaQuarta = [&](int pagina, int primeira, int ultima) {
        EXPECT_EQ(primeira, 1);
        EXPECT_EQ(ultima, 10);
        escritas = pagina;
        return pagina < 4;
    };
    // A stopped write returns false and leaves the empty folder empty.
    EXPECT_FALSE(writePdf(layout, novo, QStringLiteral("Report"), pararNaQuarta));
    EXPECT_EQ(escritas, 4);
    EXPECT_TRUE(QDir(pasta.path()).isEmpty()) << QDir(pasta.path()).entryList().join(' ').toStdString();

    const QString antigo = pasta.filePath(QStringLiteral("antigo.pdf"));
    {
        QFile arquivo(antigo);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("versão anterior");
    }
    // A stopped write over an existing file keeps its old bytes and adds no other file.
    EXPECT_FALSE(writePdf(layout, antigo, QStringLiteral("Report"), pararNaQuarta));
    QFile arquivo(antigo);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("versão anterior"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("antigo.pdf")});
}

TEST(RelatorioInterrompido, TheProgressDialogShowsThePageAndItsCancelStopsTheWrite)
{
    QWidget janela;
    PrintProgress progresso(&janela, QStringLiteral("Salvando em PDF"));
    const PageProgress aCadaPagina = progresso.pageProgress();
    // For page 3 of pages 1 to 120 the label names the page, the maximum is 120 and the value is 3
    // - 1 = 2 pages done.
    EXPECT_TRUE(aCadaPagina(3, 1, 120));
    EXPECT_EQ(progresso.dialog()->labelText(), QStringLiteral("Gravando a página 3 de 120"));
    EXPECT_EQ(progresso.dialog()->maximum(), 120);
    EXPECT_EQ(progresso.dialog()->value(), 2);
    EXPECT_EQ(progresso.dialog()->windowTitle(), QStringLiteral("Salvando em PDF"));
    progresso.dialog()->cancel();
    // After cancel the callback returns false, which is what stops a write that uses it.
    EXPECT_FALSE(aCadaPagina(4, 1, 120));
}

TEST_F(RelatorioLongo, WithoutAWindowManagerThePreviewTakesTheAvailableAreaAndPrintShowsAPrinter)
{
    naPrevia([](PreviewWindow& previa) {
        // What a display without a window manager leaves: the window at its own small size.
        previa.showNormal();
        // The window is shown normal at 400×300; fillScreenUnlessMaximised must then grow its
        // frame to the screen's available area.
        previa.setGeometry(0, 0, 400, 300);
        QApplication::processEvents();
        previa.fillScreenUnlessMaximised();
        EXPECT_EQ(previa.frameGeometry().size(), previa.screen()->availableGeometry().size());

        QAction* imprimir = nullptr;
        for (QAction* action : previa.findChild<QToolBar*>()->actions())
            if (action->text() == QStringLiteral("Imprimir"))
                imprimir = action;
        ASSERT_NE(imprimir, nullptr);
        // The print action's 16-pixel icon must exist and differ from the style's save icon.
        const QImage figura = imprimir->icon().pixmap(16, 16).toImage();
        const QImage disquete =
            previa.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16).toImage();
        EXPECT_FALSE(figura.isNull());
        EXPECT_NE(figura, disquete);
    });
}

} // namespace
