// The program from its entry: the launch token, the hidden mode, the data module that cannot
// connect, and the message loop that ends only once the handler asking for the end has returned.
#include "app/PackForm.h"
#include "app/ParametrosPrograma.h"
#include "app/TavroPCASP.h"
#include "app/UImg.h"
#include "app/UPrincipalTavro.h"
#include "hostdb/uDataModulo.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "support/MessageBoxRecorder.h"
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QApplication>
#include <QByteArrayList>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using testing_support::MessageBoxRecorder;
using testing_support::ProgramEndCatcher;
using testing_support::ProgramEnded;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

const QString kTextoToken = QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !");

// A command line as the process would receive it.
class LinhaDeComando {
public:
    // argv[0] is the program name, prepended before the pointers are taken. Each pointer points
    // into a buffer of textos_, so textos_ must stay unchanged while argv() is in use. The
    // trailing nullptr gives argv[argc] == nullptr as C requires; argc() counts only the texts,
    // for example 3 for {"qz", "maria"}.
    explicit LinhaDeComando(const QByteArrayList& argumentos) : textos_(argumentos)
    {
        textos_.prepend("TavroPCASP");
        for (QByteArray& texto : textos_)
            ponteiros_.push_back(texto.data());
        ponteiros_.push_back(nullptr);
    }
    int argc() const { return int(textos_.size()); }
    char** argv() { return ponteiros_.data(); }

private:
    QByteArrayList textos_;
    std::vector<char*> ponteiros_;
};

SuiteOptions comCliente()
{
    SuiteOptions opcoes;
    // This single client row supplies "PREFEITURA" for status panel 1 and "2015" for the mexer
    // field in the tests below.
    opcoes.extraSql =
        QStringLiteral("INSERT INTO CADCLI (CLNT1, EST, MEXER) VALUES ('PREFEITURA', 'SP', '2015');\n");
    return opcoes;
}

// First of all: once the end is requested it stays requested for the rest of the process.
TEST(Inicio, FimPedidoDuranteUmTratadorValeSoQuandoEleRetorna)
{
    SuiteFixture suite(comCliente());
    LinhaDeComando linha({"qz", "maria"});
    MessageBoxRecorder caixas;
    ProgramaTavro programa(linha.argc(), linha.argv());
    programa.mostrarJanelaPrincipal();
    ASSERT_FALSE(platform::Application::instance()->terminated());

    // A handler (as a run does) closes the window, lets messages through and shows its box: all
    // of it happens before the loop ends.
    QStringList passos;
    // Using the main window as context, the handler runs once the loop starts. Closing the window
    // requests the end, yet processMessages() and the message box inside the same handler still
    // run; the loop ends only after the handler returns.
    QTimer::singleShot(0, frmPrincipalTavro, [&] {
        frmPrincipalTavro->close();
        passos << QStringLiteral("fim pedido");
        platform::Application::processMessages();
        platform::messageBox(nullptr, QStringLiteral("Operação Cancelada!!"), QStringLiteral("Atenção"),
                             platform::MB_ICONINFORMATION);
        passos << QStringLiteral("caixa mostrada");
    });
    EXPECT_EQ(programa.executarLacoMensagens(), 0);
    EXPECT_EQ(passos, (QStringList{"fim pedido", "caixa mostrada"}));
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(platform::Application::instance()->terminated());
}

TEST(Inicio, SemArgumentosCaixaDoTokenEFimDoPrograma)
{
    SuiteFixture suite(comCliente());
    LinhaDeComando linha({});
    MessageBoxRecorder caixas;
    ProgramaTavro programa(linha.argc(), linha.argv());
    EXPECT_EQ(platform::Application::instance()->title(), QStringLiteral("Gerador de Arquivos - Tavro"));
    ASSERT_NE(DMImg, nullptr);
    ASSERT_NE(dm, nullptr);
    ASSERT_NE(frmPrincipalTavro, nullptr);
    // The constructor creates the window hidden. mostrarJanelaPrincipal is what shows it, and the
    // token check happens there.
    EXPECT_FALSE(frmPrincipalTavro->isVisible()); // created hidden; the loop shows it
    EXPECT_TRUE(caixas.boxes().isEmpty());

    programa.mostrarJanelaPrincipal();
    EXPECT_TRUE(frmPrincipalTavro->isMaximized());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, kTextoToken);
    EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas.boxes()[0].flags, platform::MB_ICONERROR);
    // The token box sets terminated(), yet the show step still fills the status panels and mexer
    // below.
    EXPECT_TRUE(platform::Application::instance()->terminated());
    // The show step went on after the box.
    EXPECT_EQ(frmPrincipalTavro->painelStatus(1), QStringLiteral("PREFEITURA"));
    EXPECT_EQ(frmPrincipalTavro->painelStatus(3), QStringLiteral("Usuário: "));
    EXPECT_EQ(frmPrincipalTavro->mexer, QStringLiteral("2015"));

    // The loop takes up the request at once and the program ends.
    EXPECT_EQ(programa.executarLacoMensagens(), 0);
}

TEST(Inicio, TokenEmOutraCaixaDeLetrasERecusado)
{
    SuiteFixture suite(comCliente());
    // "QZ" is refused although "qz" is accepted, so the token comparison is case-sensitive. The
    // user name is still taken from the second argument.
    LinhaDeComando linha({"QZ", "jose"});
    MessageBoxRecorder caixas;
    ProgramaTavro programa(linha.argc(), linha.argv());
    programa.mostrarJanelaPrincipal();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, kTextoToken);
    EXPECT_TRUE(platform::Application::instance()->terminated());
    EXPECT_EQ(frmPrincipalTavro->painelStatus(3), QStringLiteral("Usuário: jose"));
}

TEST(Inicio, TokenCertoAbreAJanelaComTituloUsuarioEEntradasLembradas)
{
    SuiteFixture suite(comCliente());
    QFile programaInstalado(suite.executableFolder() + QStringLiteral("TavroPCASP"));
    ASSERT_TRUE(programaInstalado.open(QIODevice::WriteOnly));
    programaInstalado.write("ELF");
    ASSERT_TRUE(programaInstalado.flush());
    // This modification time, written into the file that stands for the installed executable, is
    // what the window title reports.
    ASSERT_TRUE(programaInstalado.setFileTime(QDateTime(QDate(2016, 3, 14), QTime(10, 15, 37)),
                                              QFileDevice::FileModificationTime));
    programaInstalado.close();
    QFile parametros(suite.dataFolder() + QStringLiteral("TAVROPARAM.ini"));
    ASSERT_TRUE(parametros.open(QIODevice::WriteOnly));
    // The file uses CRLF line ends and writes "Março" as the single Latin-1 byte \xe7.
    parametros.write(
        "[SRP]\r\nEMPRESA=1\r\nNOME=PREFEITURA\r\nREFERENCIA=03 - Mar\xe7o\r\nCAMINHO=/tmp/\r\n");
    parametros.close();

    LinhaDeComando linha({"qz", "maria"});
    MessageBoxRecorder caixas;
    ProgramaTavro programa(linha.argc(), linha.argv());
    // The date format is changed after construction but before the show step, which is where the
    // title is formatted; m/d/yyyy gives 3/14/2016.
    platform::formatSettings().shortDateFormat = QStringLiteral("m/d/yyyy"); // the system's, before the show
    platform::formatSettings().dateSeparator = QLatin1Char('/');
    programa.mostrarJanelaPrincipal();
    EXPECT_TRUE(caixas.boxes().isEmpty());
    EXPECT_EQ(ParamStr(1), QStringLiteral("qz"));
    EXPECT_EQ(frmPrincipalTavro->windowTitle(),
              QStringLiteral("Gerador de Arquivos - Tavro - Atualizado dia 3/14/2016 10:15:36   Versão : ") +
                  VERSAO_EXECUTAVEL());
    EXPECT_EQ(frmPrincipalTavro->painelStatus(3), QStringLiteral("Usuário: maria"));
    EXPECT_EQ(frmPrincipalTavro->edEmpresa->text(), QStringLiteral("1"));
    EXPECT_EQ(frmPrincipalTavro->lblNome->text(), QStringLiteral("PREFEITURA"));
    EXPECT_EQ(frmPrincipalTavro->edCaminho->text(), QStringLiteral("/tmp/"));
    // REFERENCIA in the file does not set the month box: it stays at its prompt.
    EXPECT_EQ(frmPrincipalTavro->cbMesRef->currentText(), QStringLiteral(" <Escolha o Mês>"));
}

TEST(Inicio, ModoOcultoMostraAJanelaDePacotesAntesDaPrincipal)
{
    SuiteFixture suite(comCliente());
    LinhaDeComando linha({"errado", "plomaz"});
    MessageBoxRecorder caixas;
    bool principalVisivel = true;
    QString janelaModal;
    int caixasAntes = -1;
    // The timer is queued before construction, so it fires inside the modal window's own loop. It
    // records what is open at that moment and closes the modal so the constructor can return.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        janelaModal = modal ? QString::fromLatin1(modal->metaObject()->className()) : QString();
        principalVisivel = frmPrincipalTavro && frmPrincipalTavro->isVisible();
        caixasAntes = int(caixas.boxes().size());
        if (modal)
            modal->close();
    });
    ProgramaTavro programa(linha.argc(), linha.argv());
    EXPECT_EQ(janelaModal, QStringLiteral("TForm1"));
    EXPECT_FALSE(principalVisivel);
    EXPECT_EQ(caixasAntes, 0);

    // With a wrong token as well, the token box follows the package-information window.
    programa.mostrarJanelaPrincipal();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, kTextoToken);
    EXPECT_EQ(frmPrincipalTavro->painelStatus(3), QStringLiteral("Usuário: plomaz"));
}

TEST(Inicio, SemBibliotecaDoDriverOProgramaTerminaSemJanelaPrincipal)
{
    SuiteOptions opcoes = comCliente();
    // Without the driver library the data module cannot connect.
    opcoes.driverLibrary = false;
    SuiteFixture suite(opcoes);
    LinhaDeComando linha({"qz", "maria"});
    MessageBoxRecorder caixas;
    // ProgramEndCatcher turns the program's end into a thrown ProgramEnded, so the constructor can
    // be checked without the test process exiting.
    ProgramEndCatcher fim;
    EXPECT_THROW(ProgramaTavro(linha.argc(), linha.argv()), ProgramEnded);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Erro na Base de Dados"));
    // Construction stops before the main window and the two data modules exist, so all three
    // globals remain null.
    EXPECT_EQ(frmPrincipalTavro, nullptr);
    EXPECT_EQ(dm, nullptr);
    EXPECT_EQ(DMImg, nullptr);
}

} // namespace
