// The main window without a database: its layout and initial state, the show step up to the
// client record (which fails here, with nothing but the default error box), the title, the
// status bar, the small handlers and the status rows that the run writes through the window.
#include "app/ParametrosPrograma.h"
#include "app/UPrincipalTavro.h"
#include "geracao/StatusRelatorio.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ExecutableFolder.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/GroupBar.h"
#include "support/MessageBoxRecorder.h"
#include "support/QtPrinting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testing_support::MessageBoxRecorder;

namespace {

const QString kTituloInicial = QStringLiteral("Gerador de Arquivos - Vadedezova vo Rurariv Uzirodevovarar");
const QString kTextoToken = QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !");

// The settings as a system with month/day/year dates would start with.
void formatoDoSistema()
{
    // The format settings are shared by the whole process, and the show step switches them to
    // "dd/mm/yyyy". Any test that reads a date built from the system format must therefore call
    // this again before each new window.
    platform::FormatSettings& formato = platform::formatSettings();
    formato.dateSeparator = QLatin1Char('/');
    formato.decimalSeparator = QLatin1Char(',');
    formato.shortDateFormat = QStringLiteral("m/d/yyyy");
}

// Truncates or creates the file and writes the bytes. When the time is valid, it also stamps that
// modification time, which the title tests read back. A failed ASSERT here returns only from this
// helper, not from the calling test.
void criarArquivo(const QString& caminho, const QByteArray& conteudo, const QDateTime& modificado = {})
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(conteudo);
    ASSERT_TRUE(arquivo.flush());
    if (modificado.isValid()) {
        ASSERT_TRUE(arquivo.setFileTime(modificado, QFileDevice::FileModificationTime));
    }
}

// Each test starts with the application title set, the month/day/year system format, a fresh empty
// folder used as the executable's folder, and launch arguments holding the program name, the token
// "qz" and the user "maria".
class JanelaPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This title becomes the caption of the default error box, as MostrarSemBanco... checks.
        platform::Application::instance()->setTitle(QStringLiteral("Gerador de Arquivos - Tavro"));
        formatoDoSistema();
        ASSERT_TRUE(pastaPrograma.isValid());
        // The title the window carries from construction; the title tests expect it unchanged
        // whenever no program file named "TavroPCASP" sits in the executable folder.
        platform::setExecutableFolderOverride(pastaPrograma.path());
        // The text of the box raised when the second launch argument is not exactly "qz"; for each
        // refused case in TokenDeLancamento it must be the first box.
        DefinirParametrosPrograma(
            {QStringLiteral("TavroPCASP"), QStringLiteral("qz"), QStringLiteral("maria")});
    }
    // Clears the override so that no later test looks up a folder that QTemporaryDir has already
    // removed.
    void TearDown() override { platform::setExecutableFolderOverride(QString()); }

    // Shows the window, which runs its show step, and returns the boxes it showed.
    QList<platform::MessageBoxRecord> mostrar(TfrmPrincipalTavro& janela)
    {
        // The recorder is created before show() so that it is already in place when the show step
        // raises its boxes during that call.
        MessageBoxRecorder caixas;
        janela.show();
        return caixas.boxes();
    }

    QTemporaryDir pastaPrograma;
};

TEST_F(JanelaPrincipal, ComoEACriada)
{
    TfrmPrincipalTavro janela;
    EXPECT_EQ(janela.windowTitle(), kTituloInicial);
    EXPECT_EQ(janela.size(), QSize(1133, 775));
    EXPECT_FALSE(janela.Parar);
    EXPECT_TRUE(janela.mexer.isEmpty());
    EXPECT_TRUE(janela.sDtIni.isEmpty());
    EXPECT_TRUE(janela.sDtFim.isEmpty());

    EXPECT_EQ(janela.cbMesRef->currentText(), QStringLiteral(" <Escolha o Mês>"));
    // The placeholder is edit text of the editable box, not an item, so none of the twelve months
    // is selected.
    EXPECT_EQ(janela.cbMesRef->currentIndex(), -1);
    EXPECT_TRUE(janela.cbMesRef->isEditable());
    EXPECT_EQ(janela.cbMesRef->maxVisibleItems(), 12);
    ASSERT_EQ(janela.cbMesRef->count(), 12);
    const QStringList entradas = {"01 - Janeiro",  "02 - Fevereiro", "03 - Março",    "04 - Abril",
                                  "05 - Maio",     "06 - Junho",     "07 - Julho",    "08 - Agosto",
                                  "09 - Setembro", "10 - Outubro",   "11 - Novembro", "12 - Dezembro"};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(testing::Message() << "item " << i);
        EXPECT_EQ(janela.cbMesRef->itemText(i), entradas[i]);
    }
    // At least 129, since the box may widen to fit its initial text (see
    // CaixaDoMesMostraOTextoInicialInteiro).
    EXPECT_GE(janela.cbMesRef->width(), 129);

    EXPECT_EQ(janela.lblNome->text(), QStringLiteral(". . . "));
    EXPECT_EQ(janela.lblNome->width(), 501);
    EXPECT_EQ(janela.lblStatus->text(), QStringLiteral("..."));
    EXPECT_EQ(janela.edCaminho->width(), 569);
    EXPECT_EQ(janela.edEmpresa->width(), 57);
    EXPECT_EQ(janela.btnAbrir->size(), QSize(25, 23));
    EXPECT_EQ(janela.btnEntidade->size(), QSize(25, 23));
    EXPECT_EQ(janela.SpeedButton1->size(), QSize(43, 60));
    EXPECT_EQ(janela.spGera->size(), QSize(140, 90));
    EXPECT_EQ(janela.spGera->toolTip(), QStringLiteral("Impressão dos Anexos"));
    EXPECT_TRUE(janela.spGera->text().isEmpty());
    EXPECT_EQ(janela.lblTitulo->text(), QStringLiteral("Plano de Contas - TCE"));
    EXPECT_EQ(janela.lblTitulo->pos(), QPoint(262, 42));
    EXPECT_TRUE(janela.lblTitulo->font().italic());

    QStringList grupos;
    for (const QGroupBox* grupo : janela.findChildren<QGroupBox*>())
        grupos.append(grupo->title());
    EXPECT_TRUE(grupos.contains(QStringLiteral(" Por Referência ")));
    EXPECT_TRUE(grupos.contains(QStringLiteral(" Salvar Arquivo em: ")));
    EXPECT_TRUE(grupos.contains(
        QStringLiteral(" Entidade Contábil: (Deixe em branco para gerar os Arquivos Consolidados)")));

    // The side bar has one group, and its only item is spGera, the button that opens the
    // generation page.
    ASSERT_EQ(janela.GroupBar1->groups().size(), 1);
    EXPECT_EQ(janela.GroupBar1->groups()[0]->caption(), QStringLiteral("ARQUIVO DIGITAL"));
    EXPECT_EQ(janela.GroupBar1->groups()[0]->items(), QList<QAbstractButton*>{janela.spGera});

    EXPECT_EQ(janela.btnGeraArq->text(), QStringLiteral("Gerar Arquivos"));
    EXPECT_EQ(janela.BitParar->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(janela.btnVisualizar->text(), QStringLiteral("Visualizar Erros"));
    for (const QPushButton* botao : {janela.btnGeraArq, janela.BitParar, janela.btnVisualizar}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        EXPECT_EQ(botao->size(), QSize(146, 42));
    }
    // Hidden until the run calls mostrarVisualizar(true), as GaugesRotuloEBotoes... shows.
    EXPECT_TRUE(janela.btnVisualizar->isHidden());

    for (const platform::ui::Gauge* gauge : {janela.GParte, janela.GTodos}) {
        SCOPED_TRACE(gauge->objectName().toStdString());
        EXPECT_EQ(gauge->minimum(), 0);
        EXPECT_EQ(gauge->maximum(), 100);
        EXPECT_EQ(gauge->progress(), 0);
        EXPECT_EQ(gauge->height(), 17);
    }

    // The report's memo is never shown: the window holds no text box for it.
    EXPECT_TRUE(janela.findChildren<QPlainTextEdit*>().isEmpty());
    EXPECT_TRUE(janela.Memo1.toPlainText().isEmpty());
    // One picture for each state number 0 to 3 that ESCREVE_ESTATUS stores on a row.
    EXPECT_EQ(janela.imgStatus.size(), 4);
}

TEST_F(JanelaPrincipal, CaixaDoMesMostraOTextoInicialInteiro)
{
    TfrmPrincipalTavro janela;
    mostrar(janela);
    QComboBox* caixa = janela.cbMesRef;
    const QString texto = caixa->currentText();
    ASSERT_EQ(texto, QStringLiteral(" <Escolha o Mês>"));
    EXPECT_TRUE(caixa->font().bold());
    EXPECT_EQ(caixa->font().family(), QStringLiteral("DejaVu Sans"));
    // The bold DejaVu Sans font at 11 pixels sets the text width that the checks below must fit.
    EXPECT_EQ(QFontInfo(caixa->font()).pixelSize(), 11);

    // 129 pixels wide, or as much wider as the text needs, inside its group box.
    EXPECT_GE(caixa->width(), 129);
    EXPECT_TRUE(caixa->parentWidget()->rect().contains(caixa->geometry()));

    // The text field (2 pixels kept each side of the text, 1 for the cursor) holds the text.
    QLineEdit* campo = caixa->lineEdit();
    const QRect conteudo = campo->contentsRect();
    // Worked example: with a 140-pixel contents rect, 140 - 4 - 1 = 135 pixels must be at least
    // the advance of " <Escolha o Mês>".
    EXPECT_GE(conteudo.width() - 2 * 2 - 1, campo->fontMetrics().horizontalAdvance(texto));

    // As shown: the leading blank before "<" and the ">" before the right edge, nothing scrolled
    // out of view.
    const QImage imagem = campo->grab().toImage();
    // Finds the leftmost and rightmost dark pixels (HSV value below 0x60). If there is no ink,
    // esquerda stays at the width and direita at -1.
    int esquerda = imagem.width(), direita = -1;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (imagem.pixelColor(x, y).value() < 0x60) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
            }
    // The first ink must lie past the 2-pixel margin plus the width of the leading space (1 pixel
    // of slack), so the blank before "<" was not scrolled out of view.
    EXPECT_GE(esquerda, 2 + campo->fontMetrics().horizontalAdvance(QLatin1Char(' ')) - 1);
    // The last ink stays inside the right 2-pixel margin, so ">" is drawn whole.
    EXPECT_LT(direita, imagem.width() - 2);
    // The inked span, with a couple of pixels of slack on each side, must cover the trimmed text's
    // advance, so the whole text was drawn and not just a piece of it.
    EXPECT_GE(direita - esquerda + 2, campo->fontMetrics().horizontalAdvance(texto.trimmed()) - 2);
}

// The ink of a control as drawn: the colour of its darkest pixel, which is the full colour of the
// text where a stroke covers a whole pixel.
QColor tintaDoTexto(QWidget* controle)
{
    // Starts from white and keeps any pixel with lower lightness. A control that draws nothing
    // darker than white yields white.
    const QImage imagem = controle->grab().toImage();
    QColor tinta = Qt::white;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (imagem.pixelColor(x, y).lightness() < tinta.lightness())
                tinta = imagem.pixelColor(x, y);
    return tinta;
}

// While a run holds the choices the month box is drawn greyed like the folder and entity boxes,
// and black again once they are given back.
TEST_F(JanelaPrincipal, CaixaDoMesDesabilitadaDesenhaComoAsOutrasEscolhas)
{
    TfrmPrincipalTavro janela;
    mostrar(janela);
    QLineEdit* textoDoMes = janela.cbMesRef->lineEdit();
    // Calls go through JanelaGeracao, the interface the run uses, so the test drives what the
    // generator sees.
    geracao::JanelaGeracao& execucao = janela;
    EXPECT_EQ(tintaDoTexto(textoDoMes).name(), QStringLiteral("#000000"));

    execucao.habilitarEscolhas(false);
    EXPECT_FALSE(janela.cbMesRef->isEnabled());
    EXPECT_FALSE(textoDoMes->isEnabled());
    // The greyed text of the folder and entity boxes.
    const QColor cinza = janela.edCaminho->palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(janela.edEmpresa->palette().color(QPalette::Disabled, QPalette::Text), cinza);
    // Lightness above 64 ensures the grey differs from black, so the ink comparison below really
    // proves the greying.
    EXPECT_GT(cinza.lightness(), 64);
    EXPECT_EQ(tintaDoTexto(textoDoMes).name(), cinza.name());
    // Disabling changes only the colour; the font stays bold.
    EXPECT_TRUE(janela.cbMesRef->font().bold());

    execucao.habilitarEscolhas(true);
    EXPECT_EQ(tintaDoTexto(textoDoMes).name(), QStringLiteral("#000000"));
}

TEST_F(JanelaPrincipal, ListaDeStatusEBarraDeStatus)
{
    TfrmPrincipalTavro janela;
    QTreeWidget* lista = janela.lstStatus;
    EXPECT_FALSE(lista->rootIsDecorated());
    EXPECT_EQ(lista->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(lista->selectionBehavior(), QAbstractItemView::SelectRows);
    ASSERT_EQ(lista->columnCount(), 4);
    const QStringList titulos = {"Arquivo Gerado", "Linhas", "Data", "Tamanho"};
    const int larguras[] = {330, 75, 90, 99};
    for (int coluna = 0; coluna < 4; ++coluna) {
        SCOPED_TRACE(titulos[coluna].toStdString());
        EXPECT_EQ(lista->headerItem()->text(coluna), titulos[coluna]);
        EXPECT_EQ(lista->columnWidth(coluna), larguras[coluna]);
    }
    // The four column widths sum to 330 + 75 + 90 + 99 = 594, which fits in the 617-pixel parent.
    EXPECT_EQ(lista->parentWidget()->width(), 617);

    // The legend, left to right: "1", "0", "2", "3".
    QStringList legenda;
    // Collects the labels whose object names begin with "lblLegenda". The comparison below relies
    // on findChildren returning them in the legend's order.
    for (const QLabel* rotulo : janela.findChildren<QLabel*>(QRegularExpression("^lblLegenda")))
        legenda.append(rotulo->text());
    EXPECT_EQ(legenda, (QStringList{"Gerado com Sucesso", "Dados incorretos no arquivo", "Sendo Preenchido",
                                    "Nenhuma Informação Encontrada"}));

    ASSERT_EQ(janela.StatusBar1Panels.size(), 4);
    EXPECT_EQ(janela.StatusBar1->height(), 19);
    EXPECT_EQ(janela.StatusBar1Panels[0]->width(), 139);
    EXPECT_EQ(janela.StatusBar1Panels[1]->width(), 260);
    EXPECT_EQ(janela.StatusBar1Panels[2]->width(), 110);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "panel " << i);
        EXPECT_EQ(janela.StatusBar1Panels[i]->alignment(), Qt::AlignCenter);
        // The window is not shown here, so no panel has been filled yet.
        EXPECT_TRUE(janela.painelStatus(i).isEmpty());
    }
}

TEST_F(JanelaPrincipal, MostrarSemBancoParaNoRegistroDoClienteComACaixaPadrao)
{
    TfrmPrincipalTavro janela;
    const auto caixas = mostrar(janela);

    // Steps 1 to 5 ran; step 6 raised and went to the default error box; step 7 never ran.
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].caption, QStringLiteral("Gerador de Arquivos - Tavro"));
    EXPECT_EQ(caixas[0].flags, platform::MB_ICONERROR);
    // The query name followed by the missing-connection error; no database is set up for these
    // tests.
    EXPECT_EQ(caixas[0].text, QStringLiteral("qrCliente: Missing connection."));

    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.PageControl1->isVisible());
    EXPECT_FALSE(janela.tabGera->isVisible());
    EXPECT_EQ(janela.windowTitle(), kTituloInicial); // no "TavroPCASP" beside the executable
    EXPECT_TRUE(janela.painelStatus(0).isEmpty());
    EXPECT_TRUE(janela.painelStatus(1).isEmpty());
    // Panel 2 receives the version and panel 3 the third launch argument, even though the show
    // step later stops on the error.
    EXPECT_EQ(janela.painelStatus(2), QStringLiteral("Versão : ") + VERSAO_EXECUTAVEL());
    EXPECT_EQ(janela.painelStatus(3), QStringLiteral("Usuário: maria"));
    // The show step has switched the shared format to day/month/year, which is why
    // formatoDoSistema runs again before each new window.
    EXPECT_EQ(platform::formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(platform::formatSettings().dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(janela.lblNome->text(), QStringLiteral(". . . "));
    EXPECT_TRUE(janela.mexer.isEmpty());

    // The show step runs once, not at every show.
    janela.hide();
    // A second show raises no box at all, so none of the show step's work is repeated.
    EXPECT_TRUE(mostrar(janela).isEmpty());
}

TEST_F(JanelaPrincipal, VersaoTemQuatroNumerosSemZerosAEsquerda)
{
    const QStringList partes = VERSAO_EXECUTAVEL().split(QLatin1Char('.'));
    ASSERT_EQ(partes.size(), 4);
    for (const QString& parte : partes) {
        SCOPED_TRACE(parte.toStdString());
        bool numero = false;
        parte.toUInt(&numero);
        EXPECT_TRUE(numero);
        EXPECT_TRUE(parte == QLatin1String("0") || !parte.startsWith(QLatin1Char('0')));
    }
    // The reported version must match the text the build defines.
    EXPECT_EQ(VERSAO_EXECUTAVEL(), QStringLiteral(TAVRO_VERSION_TEXT));
}

struct CasoTitulo {
    QDateTime modificado;
    // The modification time stamped on the program file.
    QString data; // as the title shows it, in the system's month/day/year format
};

TEST_F(JanelaPrincipal, TituloComADataDoProgramaArredondadaAoSegundoPar)
{
    // The time shown is rounded down to an even second: 10:15:37.800 shows as 10:15:36, and
    // 23:59:59 as 23:59:58. At midnight, including 00:00:01 after rounding, only the date appears.
    // Dates carry no leading zeros in m/d/yyyy.
    const CasoTitulo casos[] = {
        {QDateTime(QDate(2016, 3, 14), QTime(10, 15, 37, 800)), QStringLiteral("3/14/2016 10:15:36")},
        {QDateTime(QDate(2016, 3, 14), QTime(10, 15, 36)), QStringLiteral("3/14/2016 10:15:36")},
        {QDateTime(QDate(2015, 12, 1), QTime(0, 0, 0)), QStringLiteral("12/1/2015")},
        {QDateTime(QDate(2015, 12, 1), QTime(0, 0, 1)), QStringLiteral("12/1/2015")},
        {QDateTime(QDate(2015, 12, 1), QTime(23, 59, 59)), QStringLiteral("12/1/2015 23:59:58")},
        // Before 1980 the suite's packed file dates cannot hold it; shown all the same.
        {QDateTime(QDate(1970, 1, 2), QTime(8, 0, 5)), QStringLiteral("1/2/1970 08:00:04")},
    };
    for (const CasoTitulo& caso : casos) {
        SCOPED_TRACE(caso.data.toStdString());
        // The previous window's show step left "dd/mm/yyyy" in place, so the system format is
        // restored before each case.
        formatoDoSistema();
        // The title reads this file's modification time; the bytes only make it an ordinary file.
        criarArquivo(pastaPrograma.filePath(QStringLiteral("TavroPCASP")), "ELF", caso.modificado);
        TfrmPrincipalTavro janela;
        const auto caixas = mostrar(janela);
        // The expected title is the application title, " - Atualizado dia ", the date, three
        // spaces, then "Versão : " and the version.
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Gerador de Arquivos - Tavro - Atualizado dia ") +
                                            caso.data + QStringLiteral("   Versão : ") + VERSAO_EXECUTAVEL());
        // The title did not stop the show step: only the client record's error box follows.
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].text, QStringLiteral("qrCliente: Missing connection."));
        EXPECT_EQ(janela.painelStatus(3), QStringLiteral("Usuário: maria"));
    }
}

TEST_F(JanelaPrincipal, TituloUsaOFormatoCurtoDoSistemaAindaNaoODoPrograma)
{
    // Worked example: format yyyy/mm/dd with separator '-' renders 2016-03-04 09:05:02. The '/' in
    // the format becomes the separator, and mm/dd pad with zeros. This proves the title is built
    // before the show step imposes dd/mm/yyyy.
    platform::formatSettings().shortDateFormat = QStringLiteral("yyyy/mm/dd");
    platform::formatSettings().dateSeparator = QLatin1Char('-');
    criarArquivo(pastaPrograma.filePath(QStringLiteral("TavroPCASP")), "ELF",
                 QDateTime(QDate(2016, 3, 4), QTime(9, 5, 2)));
    TfrmPrincipalTavro janela;
    mostrar(janela);
    EXPECT_TRUE(
        janela.windowTitle().contains(QStringLiteral("Atualizado dia 2016-03-04 09:05:02   Versão : ")));
}

TEST_F(JanelaPrincipal, TituloSemArquivoDoProgramaOuComOutroNome)
{
    // Only a file with exactly the name "TavroPCASP" counts; neither the ".exe" file nor the
    // folder of that name changes the title.
    criarArquivo(pastaPrograma.filePath(QStringLiteral("TavroPCASP.exe")), "MZ");
    QDir().mkdir(pastaPrograma.filePath(QStringLiteral("TavroPCASP"))); // a folder is no program file
    TfrmPrincipalTavro janela;
    mostrar(janela);
    EXPECT_EQ(janela.windowTitle(), kTituloInicial);
    // The version panel is set whether or not a program file was found.
    EXPECT_EQ(janela.painelStatus(2), QStringLiteral("Versão : ") + VERSAO_EXECUTAVEL());
}

struct CasoToken {
    // The full launch argument list: program name, token, user.
    QStringList argumentos;
    // True when the token box is expected before the client record's box.
    bool recusado;
    // The third argument, which panel 3 shows even when the token is refused.
    QString usuario;
};

TEST_F(JanelaPrincipal, TokenDeLancamento)
{
    // The token must equal "qz" exactly. Other letter cases, a trailing blank, an empty token and
    // a missing token are all refused.
    const CasoToken casos[] = {
        {{"TavroPCASP"}, true, ""},
        {{"TavroPCASP", "QZ", "joao"}, true, "joao"},
        {{"TavroPCASP", "Qz"}, true, ""},
        {{"TavroPCASP", "qz "}, true, ""},
        {{"TavroPCASP", "", "plomaz"}, true, "plomaz"},
        {{"TavroPCASP", "qz", "plomaz"}, false, "plomaz"},
        {{"TavroPCASP", "qz"}, false, ""},
    };
    for (const CasoToken& caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(QLatin1Char('|')).toStdString());
        DefinirParametrosPrograma(caso.argumentos);
        TfrmPrincipalTavro janela;
        const auto caixas = mostrar(janela);
        // A refused token gives two boxes (the token box, then the client record's); an accepted
        // one gives only the client record's box.
        ASSERT_EQ(caixas.size(), caso.recusado ? 2 : 1);
        if (caso.recusado) {
            EXPECT_EQ(caixas[0].text, kTextoToken);
            EXPECT_EQ(caixas[0].caption, QStringLiteral("Atenção"));
            EXPECT_EQ(caixas[0].flags, platform::MB_ICONERROR);
            // Refusal asks the application to end, yet the show step still goes on to fill the
            // user panel and change the format below.
            EXPECT_TRUE(platform::Application::instance()->terminated());
        }
        // The show step goes on after the token box.
        EXPECT_EQ(janela.painelStatus(3), QStringLiteral("Usuário: ") + caso.usuario);
        EXPECT_EQ(platform::formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    }
}

TEST_F(JanelaPrincipal, BotaoLateralMostraAPaginaDeGeracao)
{
    TfrmPrincipalTavro janela;
    mostrar(janela);
    ASSERT_FALSE(janela.tabGera->isVisible());
    QTest::mouseClick(janela.spGera, Qt::LeftButton);
    EXPECT_TRUE(janela.tabGera->isVisible());
    EXPECT_TRUE(janela.PageControl1->isVisible());
    // A second click leaves the page visible; the button does not toggle it.
    QTest::mouseClick(janela.spGera, Qt::LeftButton);
    EXPECT_TRUE(janela.tabGera->isVisible());
}

TEST_F(JanelaPrincipal, BotaoDaPastaAcrescentaOSeparador)
{
    struct Caso {
        std::optional<QString> escolhida;
        QString resultado;
    };
    const Caso casos[] = {
        {QStringLiteral("/home/maria/Export"), QStringLiteral("/home/maria/Export/")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("/mnt/saida/"), QStringLiteral("/mnt/saida/")},
        {std::nullopt, QStringLiteral("antes")}, // cancelled: nothing changes
    };
    TfrmPrincipalTavro janela;
    mostrar(janela);
    // Opens the generation page directly so that btnAbrir is visible and can take the click.
    janela.spGeraClick();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.escolhida.value_or(QStringLiteral("(cancelled)")).toStdString());
        janela.edCaminho->setText(QStringLiteral("antes"));
        QString legenda;
        // The observer replaces the folder dialog: it records the caption and returns the chosen
        // folder, or nullopt for a cancel. The previous observer is put back after the click.
        const auto anterior = platform::ui::setFolderDialogObserver([&](const QString& titulo) {
            legenda = titulo;
            return caso.escolhida;
        });
        QTest::mouseClick(janela.btnAbrir, Qt::LeftButton);
        platform::ui::setFolderDialogObserver(anterior);
        // A '/' is added only when the chosen path does not already end with one, so "/" stays
        // "/".
        EXPECT_EQ(janela.edCaminho->text(), caso.resultado);
        EXPECT_FALSE(legenda.isEmpty());
    }
}

TEST_F(JanelaPrincipal, SairDaCaixaDaEntidadeVaziaLimpaONome)
{
    TfrmPrincipalTavro janela;
    mostrar(janela);
    janela.spGeraClick();
    // Activates the window so the entity box can actually take focus before the focus-out is sent.
    janela.activateWindow();
    struct Caso {
        QString texto;
        QString nome;
    };
    // Only a truly empty box clears the name; two blanks or "12" leave it alone.
    const Caso casos[] = {
        {QString(), QString()},
        {QStringLiteral("  "), QStringLiteral("PREFEITURA")},
        {QStringLiteral("12"), QStringLiteral("PREFEITURA")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << "'" << caso.texto.toStdString() << "'");
        janela.lblNome->setText(QStringLiteral("PREFEITURA"));
        janela.edEmpresa->setText(caso.texto);
        janela.edEmpresa->setFocus();
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        // Sends the focus-out straight to the box with the tab reason, as if the user had tabbed
        // away.
        QCoreApplication::sendEvent(janela.edEmpresa, &saida);
        EXPECT_EQ(janela.lblNome->text(), caso.nome);
    }
}

TEST_F(JanelaPrincipal, SoAFocoIndoAOutroControleDaJanelaDeixaACaixaDaEntidade)
{
    TfrmPrincipalTavro janela;
    mostrar(janela);
    janela.spGeraClick();
    struct Caso {
        Qt::FocusReason motivo;
        bool deixada;
    };
    // Only reasons that move focus to another control of this window count as leaving the box.
    // Another window taking focus, or a popup, keeps the name.
    const Caso casos[] = {
        {Qt::TabFocusReason, true},    {Qt::BacktabFocusReason, true},
        {Qt::MouseFocusReason, true},  {Qt::ShortcutFocusReason, true},
        {Qt::OtherFocusReason, true},  {Qt::ActiveWindowFocusReason, false}, // another window
        {Qt::PopupFocusReason, false},                                       // a menu or list
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(int(caso.motivo));
        janela.lblNome->setText(QStringLiteral("PREFEITURA"));
        janela.edEmpresa->clear();
        QFocusEvent saida(QEvent::FocusOut, caso.motivo);
        QCoreApplication::sendEvent(janela.edEmpresa, &saida);
        EXPECT_EQ(janela.lblNome->text(), caso.deixada ? QString() : QStringLiteral("PREFEITURA"));
    }

    // Tabbing from the box to the next control, as the user leaves it.
    janela.activateWindow();
    QCoreApplication::processEvents(); // the platform's activation arrives as an event
    janela.lblNome->setText(QStringLiteral("PREFEITURA"));
    janela.edEmpresa->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(janela.edEmpresa->hasFocus());
    // A real Tab press moves focus with the tab reason, which clears the name because the box is
    // empty.
    QTest::keyClick(janela.edEmpresa, Qt::Key_Tab);
    EXPECT_FALSE(janela.edEmpresa->hasFocus());
    EXPECT_TRUE(janela.lblNome->text().isEmpty());
}

// Closing the main window asks the program to end; the window itself stays on screen until the
// message loop ends the program (a run under way goes on in front of the user).
TEST_F(JanelaPrincipal, CancelarPedeParadaEOFimDoPrograma)
{
    TfrmPrincipalTavro janela;
    mostrar(janela);
    janela.spGeraClick();
    QTest::mouseClick(janela.BitParar, Qt::LeftButton);
    // Cancel sets the stop flag that the run checks and also asks the program to end.
    EXPECT_TRUE(janela.Parar);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(platform::Application::instance()->terminated());
}

TEST_F(JanelaPrincipal, BotaoSairPedeOFimSemPedirParada)
{
    TfrmPrincipalTavro janela;
    mostrar(janela);
    QTest::mouseClick(janela.SpeedButton1, Qt::LeftButton);
    // Unlike Cancel, the exit button leaves Parar false.
    EXPECT_FALSE(janela.Parar);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(platform::Application::instance()->terminated());
}

TEST_F(JanelaPrincipal, CaixaDeFecharPedeOFimSemPedirParada)
{
    TfrmPrincipalTavro janela;
    mostrar(janela);
    // close() returns false because the close is refused; only the request to end the program is
    // made.
    EXPECT_FALSE(janela.close()); // the close box: the window waits for the end of the program
    EXPECT_FALSE(janela.Parar);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(platform::Application::instance()->terminated());
}

// Counts the paint events a widget receives.
struct ContadorDePinturas : QObject {
    // Installs itself as the widget's event filter; returning false in eventFilter lets every
    // event, paints included, reach the widget.
    explicit ContadorDePinturas(QWidget* alvo) { alvo->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++total;
        return false;
    }
    int total = 0;
};

// Status rows as the run's writer puts them into the real list.
class ListaDeStatus : public JanelaPrincipal {
protected:
    // Builds on the base setup, then shows the window, opens the generation page, sets
    // day/month/year dates with ',' decimals for the expected columns, and points the writer at
    // the output folder with a trailing '/'.
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        ASSERT_TRUE(pastaSaida.isValid());
        mostrar(janela);
        janela.spGeraClick();
        platform::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
        platform::formatSettings().decimalSeparator = QLatin1Char(',');
        status.definirPasta(pastaSaida.path() + QLatin1Char('/'));
    }

    int imagem(int linha) const
    {
        // The state number is stored on column 0 under Qt::UserRole + 1, and imagem() reads it
        // from there.
        return janela.lstStatus->topLevelItem(linha)->data(0, Qt::UserRole + 1).toInt();
    }
    QStringList colunas(int linha) const
    {
        QStringList textos;
        for (int coluna = 0; coluna < 4; ++coluna)
            textos.append(janela.lstStatus->topLevelItem(linha)->text(coluna));
        return textos;
    }

    QTemporaryDir pastaSaida;
    // Members are built in declaration order, so the window exists before StatusRelatorio receives
    // it and is destroyed after it.
    TfrmPrincipalTavro janela;
    geracao::StatusRelatorio status{janela};
};

TEST_F(ListaDeStatus, EstadosEColunasDeCadaLinha)
{
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QByteArray vinteCincoRegistros;
    for (int i = 0; i < 25; ++i)
        vinteCincoRegistros += QByteArray(42, 'X') + "\r\n"; // 25 x 44 = 1100 bytes

    // State "2" adds a row with only the file name; a later call with the same name updates that
    // row instead of adding another.
    status.ESCREVE_ESTATUS(QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt"), QStringLiteral("2"));
    ASSERT_EQ(janela.lstStatus->topLevelItemCount(), 1);
    EXPECT_EQ(janela.ilst, janela.lstStatus->topLevelItem(0));
    EXPECT_EQ(imagem(0), 2);
    EXPECT_EQ(colunas(0), (QStringList{"ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt", "", "", ""}));
    // The list takes focus with each row, which can only be seen while the window is active.
    EXPECT_TRUE(janela.lstStatus->hasFocus() || !janela.isActiveWindow());
    criarArquivo(pastaSaida.filePath(QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt")),
                 vinteCincoRegistros);
    status.ESCREVE_ESTATUS(QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt"), QStringLiteral("1"));
    EXPECT_EQ(imagem(0), 1);
    // Worked example: 1100 bytes / 1024 = 1.074, shown as "1,07 Kb" with the ',' separator. The 25
    // CRLF lines give "25", and the date is today's date in dd/mm/yyyy.
    EXPECT_EQ(colunas(0), (QStringList{"ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt", "25", hoje, "1,07 Kb"}));

    status.ESCREVE_ESTATUS(QStringLiteral("ARQ_4.1.1__LANC_DIARIO_AUXILIAR.txt"), QStringLiteral("2"));
    status.ESCREVE_ESTATUS(QStringLiteral("ARQ_4.1.1__LANC_DIARIO_AUXILIAR.txt"), QStringLiteral("3"));
    EXPECT_EQ(imagem(1), 3);
    // State "3" leaves the line count, date and size empty, even after the earlier "2".
    EXPECT_EQ(colunas(1), (QStringList{"ARQ_4.1.1__LANC_DIARIO_AUXILIAR.txt", "", "", ""}));

    status.ESCREVE_ESTATUS(QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_GERAL.txt"), QStringLiteral("2"));
    criarArquivo(pastaSaida.filePath(QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_GERAL.txt")), QByteArray());
    status.ESCREVE_ESTATUS(QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_GERAL.txt"), QStringLiteral("0"));
    EXPECT_EQ(imagem(2), 0);
    // An empty file gives 0 lines and "0 Kb".
    EXPECT_EQ(colunas(2), (QStringList{"ARQ_4.9.2__PLANO_DIARIO_GERAL.txt", "0", hoje, "0 Kb"}));
    // ilst follows the row written last.
    EXPECT_EQ(janela.ilst, janela.lstStatus->topLevelItem(2));

    // Every state shows the picture of its index.
    for (int linha = 0; linha < 3; ++linha) {
        SCOPED_TRACE(testing::Message() << "line " << linha);
        const QImage mostrada = janela.lstStatus->topLevelItem(linha)->icon(0).pixmap(16, 16).toImage();
        // Each row's icon must match, at 16x16, the imgStatus picture at its state number.
        const QImage esperada = janela.imgStatus[imagem(linha)].pixmap(16, 16).toImage();
        EXPECT_EQ(mostrada, esperada);
    }
}

TEST_F(ListaDeStatus, RelatorioNoMemoOcultoLinhaALinha)
{
    janela.adicionarLinhaRelatorio(QString());
    janela.adicionarLinhaRelatorio(QStringLiteral("PRIMEIRA"));
    janela.adicionarLinhaRelatorio(QString());
    // The lines are joined with newlines, so empty, "PRIMEIRA", empty gives "\nPRIMEIRA\n".
    EXPECT_EQ(janela.Memo1.toPlainText(), QStringLiteral("\nPRIMEIRA\n"));
    janela.limparRelatorio();
    EXPECT_TRUE(janela.Memo1.toPlainText().isEmpty());
    EXPECT_TRUE(janela.findChildren<QPlainTextEdit*>().isEmpty());
}

TEST_F(ListaDeStatus, UmMilhaoDeLinhasRepintamAJanelaSoACadaPorCento)
{
    geracao::JanelaGeracao& execucao = janela;
    // With a maximum of 1,000,000, one percent is 10,000 advances.
    execucao.definirGaugeParte(1'000'000, 0);
    execucao.repintar();
    QCoreApplication::processEvents();
    ContadorDePinturas pinturas(janela.GParte);
    const int antes = janela.GParte->repaintRequests();
    for (int linha = 0; linha < 1'000'000; ++linha) {
        execucao.avancarGaugeParte();
        execucao.repintar(); // no window messages in between: the run takes no input here
    }
    EXPECT_EQ(janela.GParte->percentDone(), 100);
    // Of the million repintar calls, only those where the percentage changed ask for a repaint,
    // which makes 100 requests.
    EXPECT_EQ(janela.GParte->repaintRequests() - antes, 100);
    // The filter counts one paint for each request, so each request paints at once with no event
    // loop between them.
    EXPECT_EQ(pinturas.total, 100);
}

TEST_F(ListaDeStatus, GaugesRotuloEBotoesPelaInterfaceDaExecucao)
{
    geracao::JanelaGeracao& execucao = janela;
    execucao.definirGaugeTodos(7, 0);
    for (int i = 0; i < 9; ++i)
        execucao.avancarGaugeTodos();
    EXPECT_EQ(janela.GTodos->progress(), 7);
    EXPECT_EQ(janela.GTodos->percentDone(), 100);
    execucao.definirGaugeParte(3, 0);
    execucao.avancarGaugeParte();
    execucao.repintar();
    // One of three truncates to 33%.
    EXPECT_EQ(janela.GParte->percentDone(), 33);

    execucao.definirStatus(QStringLiteral("4.9.3. Centro de Custo/Despesa"));
    EXPECT_EQ(janela.lblStatus->text(), QStringLiteral("4.9.3. Centro de Custo/Despesa"));
    execucao.habilitarGerar(false);
    execucao.habilitarVisualizar(false);
    execucao.mostrarVisualizar(true);
    EXPECT_FALSE(janela.btnGeraArq->isEnabled());
    EXPECT_FALSE(janela.btnVisualizar->isEnabled());
    EXPECT_TRUE(janela.btnVisualizar->isVisible());

    janela.edEmpresa->setText(QStringLiteral(" 12"));
    janela.lblNome->setText(QStringLiteral("CAMARA"));
    // The entity text is returned as typed, leading blank included.
    EXPECT_EQ(execucao.textoEmpresa(), QStringLiteral(" 12"));
    EXPECT_EQ(execucao.nomeEmpresa(), QStringLiteral("CAMARA"));
    EXPECT_EQ(execucao.textoCaminho(), janela.edCaminho->text());
    execucao.definirParar(true);
    EXPECT_TRUE(janela.Parar);
    // The run receives the window's own cdsAux, not a copy.
    EXPECT_EQ(&execucao.cdsAux(), &janela.cdsAux());
    EXPECT_EQ(janela.CDSAUX2().commandText, QStringLiteral("SELECT DISTINCT BALCO, UG FROM CONPLA_MES"));
    EXPECT_EQ(janela.qrCliente.commandText, QStringLiteral("SELECT * FROM CADCLI"));
}

} // namespace
