// The error report window: its layout, "Imprimir" with the client's header and the memo as
// typed, "Sair", and opening it modally from the run's report text.
#include "app/UErros.h"
#include "platform/db/SqlConnection.h"
#include "platform/report/PreviewWindow.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/GradientPanel.h"
#include "support/MessageBoxRecorder.h"
#include "support/SuiteFixture.h"

#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::report::PlacedText;
using platform::report::PreviewWindow;
using platform::report::ReportLayout;

namespace {

// Clicks "Imprimir" and returns what the preview showed (no pages when no preview opened).
ReportLayout imprimir(TFrmErros& janela)
{
    // Left default-constructed so that it has no pages; that empty result is how callers tell that
    // no preview was opened, as in the error tests below.
    ReportLayout shown;
    // The observer is installed only for this one click and the previous one is put back
    // afterwards. Its lambda captures shown by reference, so it must not outlive this frame, and
    // later tests must not write into it.
    const auto previous =
        platform::report::setPreviewObserver([&](PreviewWindow& preview) { shown = preview.reportLayout(); });
    // The preview has to appear during the click to be captured, because the observer is removed
    // as soon as the click returns; a preview that opened later would leave shown empty.
    QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
    platform::report::setPreviewObserver(previous);
    return shown;
}

// Page numbers count from 1, as the report numbers them, so page 1 reads pages[0]. Texts keep the
// layout's order and are filtered by role only.
QStringList texts(const ReportLayout& layout, int page, PlacedText::Role role)
{
    QStringList result;
    for (const PlacedText& text : layout.pages.at(page - 1).texts)
        if (text.role == role)
            result << text.text;
    return result;
}

// The header labels in placement order, which the tests below show to be name, address, CGC,
// fiscal year, then the report title.
QStringList header(const ReportLayout& layout, int page = 1)
{
    return texts(layout, page, PlacedText::Role::HeaderLabel);
}

// One client row reused by most tests; its three fields are expected as the first three header
// labels in this order.
const DadosCliente prefeitura{QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"),
                              QStringLiteral("RUA DA MATRIZ, 100"), QStringLiteral("12.345.678/0001-90")};

} // namespace

TEST(FrmErros, LaidOutAsItsFormDefinition)
{
    TFrmErros janela;
    EXPECT_EQ(janela.windowTitle(), "Relatório de Inconsistência");
    EXPECT_EQ(janela.size(), QSize(699, 390));
    const Qt::WindowFlags flags = janela.windowFlags();
    // None of these hints may be set, so the window has no close button, and the focus test below
    // also shows that Esc does not close it.
    EXPECT_FALSE(flags &
                 (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    // Equal minimum and maximum sizes would fix the size; being different means the user can
    // resize the window.
    EXPECT_NE(janela.minimumSize(), janela.maximumSize()); // sizeable

    EXPECT_EQ(janela.Label2->text(), "Relação de Erros da Exportação");
    EXPECT_TRUE(janela.Label2->font().bold());
    EXPECT_EQ(janela.Label2->font().pointSize(), 12);
    EXPECT_EQ(janela.Label2->pos(), QPoint(12, 5));
    EXPECT_EQ(janela.Panel1->beginColor(), QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(janela.Panel1->endColor(), QColor(0x64, 0xB3, 0xB3));
    EXPECT_EQ(janela.Panel1->direction(), platform::GradientPanel::Direction::LeftToRight);

    EXPECT_EQ(janela.BitBtn1->text(), "Imprimir");
    EXPECT_EQ(janela.BitBtn2->text(), "Sair");
    EXPECT_EQ(janela.BitBtn1->geometry(), QRect(12, 8, 104, 35));
    EXPECT_EQ(janela.BitBtn2->geometry(), QRect(120, 8, 104, 35));
    EXPECT_EQ(janela.BitBtn1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(janela.BitBtn1->isDefault() || janela.BitBtn2->isDefault());

    EXPECT_TRUE(QFontInfo(janela.Memo1->font()).fixedPitch());
    EXPECT_EQ(janela.Memo1->font().pointSize(), 10);
    EXPECT_EQ(janela.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(janela.Memo1->isReadOnly());
    EXPECT_EQ(janela.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The panels' real heights and the centring are settled only by the layout of a shown, exposed
    // window.
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_EQ(janela.Panel1->parentWidget()->height(), 34);
    EXPECT_EQ(janela.Panel2->height(), 48);
    // The bottom panel's last pixel row is the window's last row (height - 1), so it is docked to
    // the bottom edge.
    EXPECT_EQ(janela.Panel2->geometry().bottom(), janela.height() - 1);
    // The window must be centred on the available screen area, with up to 2 px of rounding allowed
    // in the summed x and y offsets.
    const QPoint offCentre = janela.geometry().center() - janela.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);

    // Teal at the left edge fading to the light teal at the right, under the white title.
    const QImage gradient = janela.Panel1->grab().toImage();
    // Samples a row near the panel's bottom edge, away from the title drawn at y = 5, so only the
    // gradient's own colour is read.
    const int y = gradient.height() - 2;
    EXPECT_EQ(gradient.pixelColor(0, y), QColor(0x00, 0x80, 0x80));
    const QColor right = gradient.pixelColor(gradient.width() - 1, y);
    // The right edge is checked with a tolerance of 2 per channel, since the last step of the
    // gradient may stop short of the exact end colour.
    EXPECT_NEAR(right.red(), 0x64, 2);
    EXPECT_NEAR(right.green(), 0xB3, 2);
    EXPECT_NEAR(right.blue(), 0xB3, 2);
}

TEST(FrmErros, TheTitleIsWrittenInWhiteOnTheGradient)
{
    TFrmErros janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // The title's own pixels, as the window shows them: its strokes blend white into the teal
    // gradient, so they are near white or teal and never dark.
    const QImage imagem = janela.grab().toImage();
    // The label's rectangle is mapped into window coordinates because the grabbed image covers the
    // whole window.
    const QRect titulo(janela.Label2->mapTo(&janela, QPoint(0, 0)), janela.Label2->size());
    int brancos = 0, escuros = 0;
    for (int y = titulo.top(); y <= titulo.bottom(); ++y)
        for (int x = titulo.left(); x <= titulo.right(); ++x) {
            const QColor cor = imagem.pixelColor(x, y);
            // A pixel counts as white when all three channels are at least 0xF0.
            if (cor.red() >= 0xF0 && cor.green() >= 0xF0 && cor.blue() >= 0xF0)
                ++brancos;
            if (cor.value() < 0x60) // the gradient's darkest is 0x80
                ++escuros;
        }
    // With more than 200 white pixels the title has really been drawn; an empty or clipped label
    // would fail here.
    EXPECT_GT(brancos, 200); // bold strokes of 30 characters
    EXPECT_EQ(escuros, 0);
}

TEST(FrmErros, FocusStartsOnImprimirTabsThroughSairToTheMemoAndEscDoesNotClose)
{
    TFrmErros janela;
    janela.show();
    janela.activateWindow();
    // Focus is checked only once the window is active, since an inactive window reports no focus
    // widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_EQ(QApplication::focusWidget(), janela.BitBtn1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), janela.BitBtn2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), janela.Memo1);

    // Esc goes first to the memo and then to the window itself; the window must still be visible
    // after both.
    QTest::keyClick(janela.Memo1, Qt::Key_Escape);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_TRUE(janela.isVisible());
}

TEST(FrmErros, ImprimirPrintsTheClientHeaderAndTheMemoAsTypedAtEveryPrint)
{
    TFrmErros janela;
    int leituras = 0;
    // Counting the calls shows that the client row is read once for every print, not once per
    // window.
    janela.LerCliente = [&] {
        ++leituras;
        return prefeitura;
    };
    janela.Exercicio = QStringLiteral("2015");
    // Each line of the memo becomes one MemoLine text, in order.
    janela.Memo1->setPlainText(QStringLiteral("Conta 1.1.1 sem saldo\nSolução: incluir o saldo"));
    janela.show();

    ReportLayout layout = imprimir(janela);
    ASSERT_EQ(layout.pages.size(), 1);
    EXPECT_EQ(header(layout), (QStringList{prefeitura.nome, prefeitura.endereco, prefeitura.cgc,
                                           QStringLiteral("Exercício: 2015"),
                                           QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO TAVRO")}));
    EXPECT_EQ(texts(layout, 1, PlacedText::Role::PageNumber), QStringList{"Página 1"});
    EXPECT_EQ(texts(layout, 1, PlacedText::Role::MemoLine),
              (QStringList{"Conta 1.1.1 sem saldo", QStringLiteral("Solução: incluir o saldo")}));
    EXPECT_EQ(leituras, 1);

    // The text is replaced by real typing, so the second print proves that the memo is read when
    // printing and not kept from the first print.
    janela.Memo1->selectAll();
    QTest::keyClicks(janela.Memo1, QStringLiteral("texto digitado"));
    layout = imprimir(janela);
    EXPECT_EQ(texts(layout, 1, PlacedText::Role::MemoLine), QStringList{"texto digitado"});
    EXPECT_EQ(leituras, 2); // the client row is read again at every print
}

TEST(FrmErros, ReportHeaderSitsAtItsPositionsAndTheMemoBreaksLongWords)
{
    TFrmErros janela;
    janela.LerCliente = [] { return prefeitura; };
    // 90 letters with no space to break at, so the line has to be cut inside the word; the last
    // check shows 84 + 6 = 90.
    janela.Memo1->setPlainText(QString(90, QLatin1Char('A')));
    const ReportLayout layout = imprimir(janela);
    ASSERT_EQ(layout.pages.size(), 1);
    // Texts are placed in a fixed order: 0 to 4 are the header labels (3 is the fiscal year, 4 the
    // report title), 5 is the page number and the memo lines start at 6.
    const auto& page = layout.pages.front();
    // Left margin 6.35 mm, then each element's own offset from the margin and from the band's top.
    EXPECT_NEAR(page.texts.at(0).rectMm.left(), 6.35 + 14.023, 1e-9);
    EXPECT_NEAR(page.texts.at(0).rectMm.top(), 6.35 + 10.319, 1e-9);
    EXPECT_NEAR(page.texts.at(3).rectMm.left(), 6.35 + 55.563, 1e-9);
    EXPECT_NEAR(page.texts.at(3).rectMm.top(), 6.35 + 19.050, 1e-9);
    EXPECT_NEAR(page.texts.at(4).rectMm.top(), 6.35 + 24.606, 1e-9);
    const PlacedText& number = page.texts.at(5);
    EXPECT_EQ(number.text, "Página 1");
    // The page number is placed by its right edge and right-aligned, so its text grows to the
    // left.
    EXPECT_NEAR(number.rectMm.right(), 6.35 + 185.738, 1e-9);
    EXPECT_EQ(number.alignment, Qt::AlignRight);
    const PlacedText& firstLine = page.texts.at(6);
    EXPECT_NEAR(firstLine.rectMm.left(), 6.35 + 10.054, 1e-9);
    // The first memo line sits 0.529 mm lower than the offset 32.808 mm, both counted from the
    // margin.
    EXPECT_NEAR(firstLine.rectMm.top(), 6.35 + 32.808 + 0.529, 1e-9);
    // memoLines holds the lines after wrapping, so one typed line of 90 letters gives two entries.
    EXPECT_EQ(layout.memoLines, (QStringList{QString(84, QLatin1Char('A')), QString(6, QLatin1Char('A'))}));
}

TEST(FrmErros, EmptyTextPrintsOnePageWithTheHeaderOnly)
{
    TFrmErros janela;
    janela.Exercicio = QStringLiteral("2015");
    // An empty client still yields five header labels, with the first three empty strings.
    janela.LerCliente = [] { return DadosCliente{}; };
    const ReportLayout layout = imprimir(janela);
    ASSERT_EQ(layout.pages.size(), 1);
    EXPECT_EQ(header(layout), (QStringList{"", "", "", QStringLiteral("Exercício: 2015"),
                                           "RELATORIO DE ERROS EXPORTAÇÃO TAVRO"}));
    // No memo lines still gives one page, holding the header only.
    EXPECT_TRUE(layout.memoLines.isEmpty());
}

TEST(FrmErros, LongTextGoesOnOverPagesEachWithTheHeaderAndItsNumber)
{
    TFrmErros janela;
    janela.LerCliente = [] { return prefeitura; };
    janela.Exercicio = QStringLiteral("2015");
    QStringList linhas;
    for (int i = 1; i <= 130; ++i)
        linhas << QStringLiteral("Inconsistência %1").arg(i);
    janela.Memo1->setPlainText(linhas.join(QLatin1Char('\n')));
    const ReportLayout layout = imprimir(janela);
    ASSERT_EQ(layout.pages.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        // The client's name heads every page, so the header is repeated on each page and not
        // printed only once.
        EXPECT_EQ(header(layout, page).first(), prefeitura.nome);
        EXPECT_EQ(texts(layout, page, PlacedText::Role::PageNumber),
                  QStringList{QStringLiteral("Página %1").arg(page)});
    }
    EXPECT_EQ(texts(layout, 2, PlacedText::Role::MemoLine).first(), QStringLiteral("Inconsistência 63"));
}

TEST(FrmErros, AnErrorReadingTheClientShowsTheDefaultBoxAndKeepsTheWindowOpen)
{
    // The recorder captures message boxes, so none is shown and each can be checked.
    testing_support::MessageBoxRecorder boxes;
    // The application's title becomes the caption of the default error box.
    platform::Application::instance()->setTitle(QStringLiteral("Gerador de Arquivos - Tavro"));
    TFrmErros janela;
    janela.LerCliente = []() -> DadosCliente {
        throw platform::EDatabaseError(QStringLiteral("Error reading data from the connection"));
    };
    janela.show();
    const ReportLayout layout = imprimir(janela);
    EXPECT_TRUE(layout.pages.isEmpty()); // no preview
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The box shows the exception's message with a full stop added at the end.
    EXPECT_EQ(boxes.boxes().front().text, "Error reading data from the connection.");
    EXPECT_EQ(boxes.boxes().front().caption, "Gerador de Arquivos - Tavro");
    EXPECT_EQ(boxes.boxes().front().flags, platform::MB_ICONERROR);
    // After the failed read, no preview opens and the window stays open.
    EXPECT_TRUE(janela.isVisible());
}

TEST(FrmErros, OpensModallyWithTheRunsTextWhichEditsDoNotChangeAndIsFreedWhenClosed)
{
    // The run's text uses CRLF line ends; the memo reads it back with plain \n.
    const QString relatorio =
        QStringLiteral("Arquivo PLANO: conta sem título\r\nSolução: cadastrar o título");
    QString mostrado;
    bool modal = false;
    QPointer<TFrmErros> aberta;
    // MostrarFrmErros blocks in a modal loop, so the action is queued with a zero timer and runs
    // inside that loop; clicking Sair then ends it. acao is captured by value because the timer
    // fires after naJanela has returned.
    auto naJanela = [&](const std::function<void(TFrmErros&)>& acao) {
        QTimer::singleShot(0, [&, acao] {
            // FrmErros is the global that points at the window while it is open; ASSERT here
            // returns only from the lambda.
            ASSERT_NE(FrmErros, nullptr);
            // A QPointer becomes null when the window is deleted, so it can be checked after
            // MostrarFrmErros returns.
            aberta = FrmErros;
            modal = QApplication::activeModalWidget() == FrmErros;
            acao(*FrmErros);
            QTest::mouseClick(FrmErros->BitBtn2, Qt::LeftButton);
        });
    };

    naJanela([&](TFrmErros& janela) {
        mostrado = janela.Memo1->toPlainText();
        janela.Memo1->setPlainText(QStringLiteral("alterado"));
    });
    // Returns only when the queued click on Sair ends the modal loop.
    MostrarFrmErros(
        relatorio, [] { return prefeitura; }, QStringLiteral("2015"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(mostrado, QStringLiteral("Arquivo PLANO: conta sem título\nSolução: cadastrar o título"));
    // The global is cleared once the window has closed.
    EXPECT_EQ(FrmErros, nullptr);
    EXPECT_TRUE(aberta.isNull()); // freed when its modal loop ended

    // Opening it a second time shows the run's text again, so the edit made in the first window
    // was not carried over.
    naJanela([&](TFrmErros& janela) { mostrado = janela.Memo1->toPlainText(); });
    MostrarFrmErros(
        relatorio, [] { return prefeitura; }, QStringLiteral("2015"));
    EXPECT_EQ(mostrado, QStringLiteral("Arquivo PLANO: conta sem título\nSolução: cadastrar o título"));
}

TEST(FrmErros, PrintedPdfCarriesTheHeaderOnEveryPage)
{
    TFrmErros janela;
    janela.LerCliente = [] { return prefeitura; };
    janela.Exercicio = QStringLiteral("2015");
    QStringList linhas;
    for (int i = 1; i <= 70; ++i)
        linhas << QStringLiteral("%1 - Conta 1.1.%1 sem saldo anterior no mês de março").arg(i);
    janela.Memo1->setPlainText(linhas.join(QLatin1Char('\n')));
    // What "Imprimir" sets before it opens the preview.
    janela.lblNome->caption = prefeitura.nome;
    janela.lblExercicio->caption = QStringLiteral("Exercício: 2015");

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("Report.pdf"));
    // Needs the pdfinfo and pdftotext tools on the PATH. waitForFinished(-1) has no time limit,
    // and it returns false if a tool cannot be started.
    janela.Relatorio.printToPdf(pdf);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(-1));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        QProcess text;
        // -f and -l both give the same page, so only that page is extracted; "-" sends the text to
        // standard output.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                    pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(-1));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(content.contains(prefeitura.nome));
        EXPECT_TRUE(content.contains(QStringLiteral("Exercício: 2015")));
        EXPECT_TRUE(content.contains(QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO TAVRO")));
        EXPECT_TRUE(content.contains(QStringLiteral("Página %1").arg(page)));
    }
}

// The client's row comes from CADCLI in a real fiscal-year database.
class FrmErrosCadcli : public ::testing::Test {
protected:
    // fixture_ is built from options filled in by a lambda that runs at once, so the extra SQL is
    // in place before the database is created. Members are built in declaration order, so the
    // constructor body can use fixture_'s database path.
    explicit FrmErrosCadcli(const QString& rows = {})
        : fixture_([&] {
              testing_support::SuiteOptions options;
              options.extraSql = rows;
              return options;
          }())
    {
        testing_support::configureSuiteConnection(connection_, fixture_.databasePath());
        qrCliente_.setConnection(&connection_);
        qrCliente_.commandText = QStringLiteral("SELECT * FROM CADCLI");
        // Each print reads through qrCliente_. Since janela_ is declared last it is destroyed
        // first, so this lambda never outlives the dataset it uses.
        janela_.LerCliente = [this] { return LerDadosCliente(qrCliente_); };
        janela_.Exercicio = QStringLiteral("2015");
    }

    testing_support::SuiteFixture fixture_;
    platform::db::SqlConnection connection_;
    platform::db::ClientDataSet qrCliente_;
    TFrmErros janela_;
};

TEST_F(FrmErrosCadcli, AnEmptyTablePrintsEmptyNameAddressAndCgcWithTheYear)
{
    const ReportLayout layout = imprimir(janela_);
    ASSERT_EQ(layout.pages.size(), 1);
    EXPECT_EQ(header(layout), (QStringList{"", "", "", QStringLiteral("Exercício: 2015"),
                                           "RELATORIO DE ERROS EXPORTAÇÃO TAVRO"}));
    // The query is closed again after the row is read, even when the table is empty.
    EXPECT_FALSE(qrCliente_.active());
}

class FrmErrosCadcliRows : public FrmErrosCadcli {
protected:
    // Two rows; only the first one supplies the header.
    FrmErrosCadcliRows()
        : FrmErrosCadcli(QStringLiteral(
              "INSERT INTO CADCLI (CLNT1, ENDERE, CGC, MEXER) VALUES ('CÂMARA DE SÃO JOÃO', 'PRAÇA 1', "
              "'11.222.333/0001-44', '2015');\n"
              "INSERT INTO CADCLI (CLNT1, ENDERE, CGC, MEXER) VALUES ('OUTRO', 'OUTRA RUA', NULL, "
              "'2016');\n"))
    {
    }
};

TEST_F(FrmErrosCadcliRows, TheFirstRowNamesTheClientAndAMissingFieldIsAnError)
{
    const ReportLayout layout = imprimir(janela_);
    ASSERT_EQ(layout.pages.size(), 1);
    // Only the first three labels come from the table; the second row, with its NULL CGC, is never
    // read.
    EXPECT_EQ(header(layout).mid(0, 3), (QStringList{QStringLiteral("CÂMARA DE SÃO JOÃO"),
                                                     QStringLiteral("PRAÇA 1"), "11.222.333/0001-44"}));
    EXPECT_FALSE(qrCliente_.active());

    testing_support::MessageBoxRecorder boxes;
    // Without ENDERE the reader fails; the box names the missing field and no preview opens.
    qrCliente_.commandText = QStringLiteral("SELECT CLNT1 FROM CADCLI");
    EXPECT_TRUE(imprimir(janela_).pages.isEmpty());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().front().text.contains(QStringLiteral("ENDERE")))
        << boxes.boxes().front().text.toStdString();
    EXPECT_FALSE(qrCliente_.active()); // closed again, so the next print reads the table anew
}
