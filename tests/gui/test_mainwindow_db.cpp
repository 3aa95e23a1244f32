// The main window over a real suite installation: the client record and the remembered entries
// of the show step, and a run started and cancelled by clicks.
#include "app/ParametrosPrograma.h"
#include "app/UPrincipalTavro.h"
#include "hostdb/uDataModulo.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Gauge.h"
#include "support/MessageBoxRecorder.h"
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testing_support::MessageBoxRecorder;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

// Leaves every other option at its default and sets only extraSql, so a test can seed CADCLI on
// top of the fixture's usual database.
SuiteOptions comCadcli(const QString& sql)
{
    SuiteOptions opcoes;
    opcoes.extraSql = sql;
    return opcoes;
}

// The first test expects the window to show the first of these two rows (client name and MEXER
// 2015), so the order of the inserts decides which client appears.
const QString kDoisClientes =
    QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('PREFEITURA MUNICIPAL DE SÃO JOÃO', '2015');\n"
                   "INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('CAMARA', '2014');\n");

// Writes the parameters file that the window reads during its show step, encoded in CP1252, which
// keeps the accented values such as "CÂMARA" and "saída" in one byte each. ASSERT_TRUE in a void
// helper returns only from the helper, so the calling test carries on after a failed open.
void escreverParametros(const SuiteFixture& suite, const QString& texto)
{
    QFile arquivo(suite.dataFolder() + QStringLiteral("TAVROPARAM.ini"));
    // Truncate keeps a shorter text from leaving the tail of an earlier file in the same data
    // folder.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(platform::encodeCp1252(texto));
}

// The data module over the suite and the main window shown, as start-up leaves them.
class JanelaComBanco {
public:
    // The order is the one start-up needs. The title comes first because error boxes later carry
    // it as their caption. The program parameters come next, and the third of them, "ana", later
    // shows as "Usuário: ana". The data module is created before the window, whose show step reads
    // the client record through it.
    explicit JanelaComBanco(const SuiteFixture&)
    {
        platform::Application::instance()->setTitle(QStringLiteral("Gerador de Arquivos - Tavro"));
        DefinirParametrosPrograma(
            {QStringLiteral("TavroPCASP"), QStringLiteral("qz"), QStringLiteral("ana")});
        {
            // Boxes raised while the data module is created go to this inner recorder and are
            // dropped, so caixasAoMostrar holds only the boxes of the show step.
            MessageBoxRecorder caixasDoModulo;
            CriarDataModulo();
        }
        MessageBoxRecorder caixas;
        janela = std::make_unique<TfrmPrincipalTavro>();
        frmPrincipalTavro = janela.get();
        janela->show();
        // Copies the boxes while the recorder still exists; the recorder goes away when the
        // constructor returns.
        caixasAoMostrar = caixas.boxes();
    }
    // Tears down in reverse order of creation: the window is destroyed before the data module it
    // was built over is freed.
    ~JanelaComBanco()
    {
        janela.reset();
        LiberarDataModulo();
    }

    std::unique_ptr<TfrmPrincipalTavro> janela;
    QList<platform::MessageBoxRecord> caixasAoMostrar;
};

// The [Outra] section's EMPRESA=99 must not leak in: edEmpresa shows "12" from the lower-case
// [srp] section. So the section and its keys (empresa, Nome, Caminho) are matched without regard
// to case, and REFERENCIA is present but ignored.
TEST(JanelaComBanco, PrimeiroRegistroDoClienteELembrancasDoArquivoDeParametros)
{
    SuiteFixture suite(comCadcli(kDoisClientes));
    escreverParametros(
        suite, QStringLiteral("[Outra]\r\nEMPRESA=99\r\n[srp]\r\nempresa=12\r\nNome=CÂMARA MUNICIPAL\r\n"
                              "REFERENCIA=03 - Março\r\nCaminho=/tmp/saída/\r\n"));
    JanelaComBanco aberta(suite);
    TfrmPrincipalTavro& janela = *aberta.janela;
    EXPECT_TRUE(aberta.caixasAoMostrar.isEmpty());
    EXPECT_EQ(janela.mexer, QStringLiteral("2015"));
    EXPECT_EQ(janela.painelStatus(1), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(janela.painelStatus(2), QStringLiteral("Versão : ") + VERSAO_EXECUTAVEL());
    EXPECT_EQ(janela.painelStatus(3), QStringLiteral("Usuário: ana"));
    EXPECT_EQ(janela.edEmpresa->text(), QStringLiteral("12"));
    EXPECT_EQ(janela.lblNome->text(), QStringLiteral("CÂMARA MUNICIPAL"));
    EXPECT_EQ(janela.edCaminho->text(), QStringLiteral("/tmp/saída/"));
    // The month is never remembered.
    EXPECT_EQ(janela.cbMesRef->currentText(), QStringLiteral(" <Escolha o Mês>"));
    EXPECT_EQ(janela.cbMesRef->currentIndex(), -1);
    // After the show step the client query is expected to be closed again.
    EXPECT_FALSE(janela.qrCliente.active());
}

// When no TAVROPARAM.ini exists, all three remembered entries come up empty, and no box is raised.
TEST(JanelaComBanco, SemArquivoDeParametrosEntradasVazias)
{
    SuiteFixture suite(comCadcli(kDoisClientes));
    JanelaComBanco aberta(suite);
    TfrmPrincipalTavro& janela = *aberta.janela;
    EXPECT_TRUE(aberta.caixasAoMostrar.isEmpty());
    EXPECT_TRUE(janela.edEmpresa->text().isEmpty());
    EXPECT_TRUE(janela.lblNome->text().isEmpty()); // not ". . . "
    EXPECT_TRUE(janela.edCaminho->text().isEmpty());
}

// An empty EMPRESA value and the missing Nome and Caminho keys all give empty text, the same as an
// absent file.
TEST(JanelaComBanco, ChavesAusentesOuVaziasDaoTextoVazio)
{
    SuiteFixture suite(comCadcli(kDoisClientes));
    escreverParametros(suite, QStringLiteral("[SRP]\r\nEMPRESA=\r\nREFERENCIA=01 - Janeiro\r\n"));
    JanelaComBanco aberta(suite);
    EXPECT_TRUE(aberta.janela->edEmpresa->text().isEmpty());
    EXPECT_TRUE(aberta.janela->lblNome->text().isEmpty());
    EXPECT_TRUE(aberta.janela->edCaminho->text().isEmpty());
}

// The default suite has no CADCLI rows. mexer and status panel 1 stay empty and no box appears,
// yet the show step still goes on to read EMPRESA=3 from the parameters file.
TEST(JanelaComBanco, CadcliVazioDaTextosVaziosESegueAdiante)
{
    SuiteFixture suite;
    escreverParametros(suite, QStringLiteral("[SRP]\r\nEMPRESA=3\r\n"));
    JanelaComBanco aberta(suite);
    EXPECT_TRUE(aberta.caixasAoMostrar.isEmpty());
    EXPECT_TRUE(aberta.janela->mexer.isEmpty());
    EXPECT_TRUE(aberta.janela->painelStatus(1).isEmpty());
    EXPECT_EQ(aberta.janela->edEmpresa->text(), QStringLiteral("3"));
}

// The committed row stays, but the MEXER column is dropped, so reading the client record fails.
// The show step reports it in one error box with the application title and a text naming the
// column. It stops before the parameters are read, but the window still ends up visible.
TEST(JanelaComBanco, CadcliIlegivelParaOPassoDoClienteComACaixaPadrao)
{
    SuiteFixture suite(comCadcli(QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('X', '2015');\n"
                                                "COMMIT;\nALTER TABLE CADCLI DROP MEXER;\n")));
    escreverParametros(suite, QStringLiteral("[SRP]\r\nEMPRESA=3\r\n"));
    JanelaComBanco aberta(suite);
    ASSERT_EQ(aberta.caixasAoMostrar.size(), 1);
    EXPECT_EQ(aberta.caixasAoMostrar[0].caption, QStringLiteral("Gerador de Arquivos - Tavro"));
    EXPECT_EQ(aberta.caixasAoMostrar[0].flags, platform::MB_ICONERROR);
    EXPECT_TRUE(aberta.caixasAoMostrar[0].text.contains(QStringLiteral("MEXER")));
    EXPECT_TRUE(aberta.janela->mexer.isEmpty());
    EXPECT_TRUE(aberta.janela->edEmpresa->text().isEmpty()); // the remembered entries were never read
    EXPECT_TRUE(aberta.janela->isVisible());
}

// A run of the small fiscal year started with the button, as the user starts it.
class GeracaoPelaJanela : public ::testing::Test {
protected:
    static SuiteOptions anoPequeno()
    {
        SuiteOptions opcoes;
        opcoes.scripts = {QStringLiteral("schema.sql"), QStringLiteral("fiscal_small.sql")};
        return opcoes;
    }

    // The separators are set before the window is built: a decimal comma and a slash for dates.
    // spGeraClick opens the generation page. The remembered entity is cleared, and the output path
    // is given a trailing slash, the same form as the remembered Caminho value.
    void SetUp() override
    {
        // If the temporary folder could not be created there would be nowhere to write, so the
        // test stops here.
        ASSERT_TRUE(saida.isValid());
        platform::formatSettings().decimalSeparator = QLatin1Char(',');
        platform::formatSettings().dateSeparator = QLatin1Char('/');
        aberta = std::make_unique<JanelaComBanco>(suite);
        janela().spGeraClick();
        janela().edEmpresa->clear();
        janela().edCaminho->setText(saida.path() + QLatin1Char('/'));
    }
    // Frees the window and the data module explicitly, while the suite member still exists.
    void TearDown() override { aberta.reset(); }

    TfrmPrincipalTavro& janela() { return *aberta->janela; }

    // Members are built in this order and destroyed in reverse, so the suite exists before SetUp
    // runs and outlives the window.
    SuiteFixture suite{anoPequeno()};
    QTemporaryDir saida;
    std::unique_ptr<JanelaComBanco> aberta;
};

// Index 2 is March. With mexer 2015, picking it sets sDtIni to '01.03.2015' at once, before any
// run.
TEST_F(GeracaoPelaJanela, GerarArquivosEscreveOsSeteArquivosNaLista)
{
    janela().cbMesRef->setCurrentIndex(2);
    ASSERT_EQ(janela().sDtIni, QStringLiteral("'01.03.2015'"));
    MessageBoxRecorder caixas;
    QTest::mouseClick(janela().btnGeraArq, Qt::LeftButton);

    // A full run ends with a single "Atenção" box, seven status rows starting with the cost-centre
    // file, and the report header in Memo1. The overall gauge is back at 0 and the button is
    // enabled again.
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(janela().lstStatus->topLevelItemCount(), 7);
    EXPECT_EQ(janela().lstStatus->topLevelItem(0)->text(0),
              QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt"));
    EXPECT_TRUE(janela().Memo1.toPlainText().startsWith(
        QStringLiteral("====================== RELACAO DE ERROS E INCONCISTENCIAS =========\n")));
    EXPECT_EQ(janela().GTodos->progress(), 0);
    EXPECT_TRUE(janela().btnGeraArq->isEnabled());
    EXPECT_TRUE(QFile::exists(saida.filePath(QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_AUXILIAR.txt"))));
    // The run also saves the parameters file in the data folder.
    EXPECT_TRUE(QFile::exists(suite.dataFolder() + QStringLiteral("TAVROPARAM.ini")));
}

// What the user chose holds for the whole run: the boxes and buttons that hold the choices are
// disabled from the start of the run to its clean-up; "Cancelar" stays usable.
TEST_F(GeracaoPelaJanela, EscolhasFicamDesabilitadasDuranteAExecucao)
{
    janela().cbMesRef->setCurrentIndex(2);
    const QList<QWidget*> escolhas = {janela().cbMesRef, janela().edEmpresa, janela().btnEntidade,
                                      janela().edCaminho, janela().btnAbrir};
    // Two probes watch the five choice widgets and Cancelar. One is a zero-delay timer that fires
    // the first time the run lets events through. The other is a callback on the closing box.
    QList<bool> habilitadasNaPrimeiraLinha;
    bool cancelarHabilitado = false;
    // The timer's context object is BitParar, so the lambda is dropped if that button is destroyed
    // before the timer fires.
    QTimer::singleShot(0, janela().BitParar, [&] {
        for (QWidget* escolha : escolhas)
            habilitadasNaPrimeiraLinha << escolha->isEnabled();
        cancelarHabilitado = janela().BitParar->isEnabled();
    });
    MessageBoxRecorder caixas;
    QList<bool> habilitadasNaCaixa;
    caixas.onEachBox([&](const platform::MessageBoxRecord&) {
        for (QWidget* escolha : escolhas)
            habilitadasNaCaixa << escolha->isEnabled();
    });
    QTest::mouseClick(janela().btnGeraArq, Qt::LeftButton);

    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(habilitadasNaPrimeiraLinha, QList<bool>(5, false));
    EXPECT_EQ(habilitadasNaCaixa, QList<bool>(5, false));
    EXPECT_TRUE(cancelarHabilitado);
    // Once the click returns, the clean-up has enabled every choice again.
    for (QWidget* escolha : escolhas) {
        SCOPED_TRACE(escolha->objectName().toStdString());
        EXPECT_TRUE(escolha->isEnabled());
    }

    // A run refused by the month check never closed them.
    janela().cbMesRef->setCurrentIndex(-1);
    QTest::mouseClick(janela().btnGeraArq, Qt::LeftButton);
    for (QWidget* escolha : escolhas) {
        SCOPED_TRACE(escolha->objectName().toStdString());
        EXPECT_TRUE(escolha->isEnabled());
    }
}

// Cancelar is clicked at the first status row. Parar is set, and the run finishes the file it is
// writing: one row whose second column is filled. Then comes "Operação Cancelada!!", and the
// application is marked as terminated.
TEST_F(GeracaoPelaJanela, CancelarDuranteAExecucaoParaDepoisDoArquivoEEncerraOPrograma)
{
    janela().cbMesRef->setCurrentIndex(2);
    MessageBoxRecorder caixas;
    // The click waits in the queue until the run lets messages through at its first status row.
    QTimer::singleShot(0, janela().BitParar,
                       [this] { QTest::mouseClick(janela().BitParar, Qt::LeftButton); });
    QTest::mouseClick(janela().btnGeraArq, Qt::LeftButton);

    EXPECT_TRUE(janela().Parar);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("Operação Cancelada!!"));
    ASSERT_EQ(janela().lstStatus->topLevelItemCount(), 1);
    EXPECT_FALSE(janela().lstStatus->topLevelItem(0)->text(1).isEmpty()); // the first file was finished
    EXPECT_TRUE(janela().isVisible()); // until the message loop ends the program
    EXPECT_TRUE(platform::Application::instance()->terminated());
}

// The exit button and the close box during a run: the run writes every file and shows its closing
// box in front of the window the user was watching; only then does the program end.
TEST_F(GeracaoPelaJanela, SairDuranteAExecucaoEscreveTodosOsArquivosAntesDoFim)
{
    for (const bool pelaCaixaDeFechar : {false, true}) {
        SCOPED_TRACE(pelaCaixaDeFechar ? "caixa de fechar" : "botao sair");
        janela().cbMesRef->setCurrentIndex(2);
        MessageBoxRecorder caixas;
        bool janelaVisivelNaCaixa = false;
        caixas.onEachBox(
            [&](const platform::MessageBoxRecord&) { janelaVisivelNaCaixa = janela().isVisible(); });
        // The lambda fires inside the run once events are processed, so closing or pressing exit
        // happens during generation, not before it.
        QTimer::singleShot(0, janela().SpeedButton1, [this, pelaCaixaDeFechar] {
            if (pelaCaixaDeFechar)
                janela().close();
            else
                QTest::mouseClick(janela().SpeedButton1, Qt::LeftButton);
        });
        QTest::mouseClick(janela().btnGeraArq, Qt::LeftButton);

        EXPECT_FALSE(janela().Parar);
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_NE(caixas.boxes()[0].text, QStringLiteral("Operação Cancelada!!"));
        EXPECT_TRUE(janelaVisivelNaCaixa);
        EXPECT_EQ(janela().lstStatus->topLevelItemCount(), 7);
        EXPECT_TRUE(platform::Application::instance()->terminated());
    }
}

} // namespace

namespace {
// Reads the image index that each status row keeps under Qt::UserRole + 1 of column 0. The tests
// compare it with 0 and 2 to tell how far a row got.
int imagemDaLinha(const TfrmPrincipalTavro& janela, int linha)
{
    return janela.lstStatus->topLevelItem(linha)->data(0, Qt::UserRole + 1).toInt();
}

// The run ended and the window is as the clean-up leaves it.
void esperarJanelaLimpa(TfrmPrincipalTavro& janela)
{
    EXPECT_EQ(janela.GParte->progress(), 0);
    EXPECT_EQ(janela.GTodos->progress(), 0);
    EXPECT_TRUE(janela.lblStatus->text().isEmpty());
    EXPECT_TRUE(janela.btnGeraArq->isEnabled());
    EXPECT_TRUE(janela.BitParar->isEnabled());
}
} // namespace

// The month box is still at -1 from the show step. The parameters file is removed first, to prove
// that a refused run does not save it.
TEST_F(GeracaoPelaJanela, SemMesEscolhidoNadaEEscrito)
{
    const QString parametros = suite.dataFolder() + QStringLiteral("TAVROPARAM.ini");
    QFile::remove(parametros);
    MessageBoxRecorder caixas;
    QTest::mouseClick(janela().btnGeraArq, Qt::LeftButton);

    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"));
    EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas.boxes()[0].flags, platform::MB_ICONINFORMATION);
    QWidget* foco = janela().focusWidget();
    // An editable combo box may pass focus to its line edit, so either widget counts as the month
    // box having focus.
    EXPECT_TRUE(foco == janela().cbMesRef || foco == janela().cbMesRef->lineEdit());
    EXPECT_EQ(janela().lstStatus->topLevelItemCount(), 0);
    EXPECT_TRUE(janela().Memo1.toPlainText().isEmpty());
    EXPECT_FALSE(QFile::exists(parametros));
    // A refused run writes nothing to the output folder.
    EXPECT_TRUE(QDir(saida.path()).isEmpty());
    esperarJanelaLimpa(janela());
}

// The small fiscal year has a problem in the cost centres, so the run ends with a warning box and
// the Visualizar button is shown and usable.
TEST_F(GeracaoPelaJanela, ProblemasNosDadosMostramOAvisoEVisualizarErrosAbreORelatorio)
{
    janela().cbMesRef->setCurrentIndex(2);
    MessageBoxRecorder caixas;
    QTest::mouseClick(janela().btnGeraArq, Qt::LeftButton);

    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text,
              QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    EXPECT_EQ(caixas.boxes()[0].flags, platform::MB_ICONWARNING);
    EXPECT_TRUE(janela().btnVisualizar->isVisibleTo(&janela()));
    EXPECT_TRUE(janela().btnVisualizar->isEnabled());
    EXPECT_EQ(imagemDaLinha(janela(), 0), 0); // the cost centres hold a problem
    esperarJanelaLimpa(janela());

    QString textoNaJanela;
    // The timer is queued before the click, because the click blocks inside the modal report. The
    // timer then runs within the report's own loop, copies its text and closes it so the click can
    // return.
    QTimer::singleShot(0, [&] {
        QWidget* relatorio = QApplication::activeModalWidget();
        ASSERT_TRUE(relatorio);
        EXPECT_EQ(relatorio->windowTitle(), QStringLiteral("Relatório de Inconsistência"));
        if (auto* memo = relatorio->findChild<QPlainTextEdit*>())
            textoNaJanela = memo->toPlainText();
        relatorio->close();
    });
    QTest::mouseClick(janela().btnVisualizar, Qt::LeftButton);
    // The report window shows exactly what Memo1 holds.
    EXPECT_EQ(textoNaJanela, janela().Memo1.toPlainText());
}

// Each entity text is refused with an "Atenção" box that quotes it. No row, parameters file or
// output is produced. Because the loop reuses one window, each pass also checks that the previous
// refusal left it ready.
TEST_F(GeracaoPelaJanela, EntidadeRecusadaNaoEscreveNada)
{
    const QString parametros = suite.dataFolder() + QStringLiteral("TAVROPARAM.ini");
    QFile::remove(parametros);
    janela().cbMesRef->setCurrentIndex(2);
    for (const QString& texto : {QStringLiteral("1a"), QStringLiteral("1 2"), QStringLiteral("1/2")}) {
        SCOPED_TRACE(texto.toStdString());
        janela().edEmpresa->setText(texto);
        MessageBoxRecorder caixas;
        QTest::mouseClick(janela().btnGeraArq, Qt::LeftButton);
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Atenção"));
        EXPECT_TRUE(caixas.boxes()[0].text.contains(texto)) << caixas.boxes()[0].text.toStdString();
        EXPECT_EQ(janela().lstStatus->topLevelItemCount(), 0);
        EXPECT_FALSE(QFile::exists(parametros));
        EXPECT_TRUE(QDir(saida.path()).isEmpty());
        esperarJanelaLimpa(janela());
    }
}

// Dropping IE from CONDIA_TCE makes the journal query fail partway through. Setup follows
// GeracaoPelaJanela::SetUp except that the separators are not set.
TEST(GeracaoComErroNaConsulta, OErroVaiParaACaixaPadraoEALinhaFicaEmPreenchimento)
{
    SuiteOptions opcoes;
    opcoes.scripts = {QStringLiteral("schema.sql"), QStringLiteral("fiscal_small.sql")};
    opcoes.extraSql = QStringLiteral("ALTER TABLE CONDIA_TCE DROP IE;\nCOMMIT;\n");
    SuiteFixture suite(opcoes);
    QTemporaryDir saida;
    JanelaComBanco aberta(suite);
    TfrmPrincipalTavro& janela = *aberta.janela;
    janela.spGeraClick();
    janela.edEmpresa->clear();
    janela.edCaminho->setText(saida.path() + QLatin1Char('/'));
    janela.cbMesRef->setCurrentIndex(2);

    MessageBoxRecorder caixas;
    QTest::mouseClick(janela.btnGeraArq, Qt::LeftButton);

    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Gerador de Arquivos - Tavro"));
    EXPECT_EQ(caixas.boxes()[0].flags, platform::MB_ICONERROR);
    EXPECT_TRUE(caixas.boxes()[0].text.contains(QStringLiteral("IE")))
        << caixas.boxes()[0].text.toStdString();
    // Two rows: the failure stopped the run on the second file, so Visualizar stays hidden even
    // though the first file had a problem.
    ASSERT_EQ(janela.lstStatus->topLevelItemCount(), 2);
    EXPECT_EQ(imagemDaLinha(janela, 0), 0); // the cost centres, finished with their problem
    EXPECT_EQ(imagemDaLinha(janela, 1), 2); // the journal file never got its final state
    EXPECT_TRUE(janela.lstStatus->topLevelItem(1)->text(1).isEmpty());
    EXPECT_FALSE(janela.btnVisualizar->isVisibleTo(&janela));
    esperarJanelaLimpa(janela);
    // The report keeps its header and no closing lines.
    EXPECT_FALSE(janela.Memo1.toPlainText().contains(QStringLiteral("FORAM ENCONTRADOS")));
}
