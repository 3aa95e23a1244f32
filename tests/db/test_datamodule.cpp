// The data module at start-up: the before-connect checks with their two boxes, the connection it
// leaves open, and the audit system and account masks derived from the client's state.
#include "hostdb/uDataModulo.h"
#include "platform/ui/Application.h"
#include "support/FirebirdServer.h"
#include "support/MessageBoxRecorder.h"
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using testing_support::MessageBoxRecorder;
using testing_support::ProgramEndCatcher;
using testing_support::ProgramEnded;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

// This is the first box, for a missing driver library. It is compared exactly, with lines broken
// by bare carriage returns.
const QString textoSemDriver = QStringLiteral(
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dlll) !!! "
    "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado.");

// This is the second box. The file name follows "encontrada " directly, with "!!!" right after it,
// so the name never includes a folder.
QString textoSemBanco(const QString& arquivo)
{
    return QStringLiteral("Base de Dados do sistema não encontrada ") + arquivo +
           QStringLiteral("!!! O Sistema será finalizado.");
}

// The optional antes statements run first, then one CADCLI row. For example, comCliente("EST",
// "'MT'") gives "INSERT INTO CADCLI (EST) VALUES ('MT');\nCOMMIT;\n".
SuiteOptions comCliente(const QString& colunas, const QString& valores, const QString& antes = QString())
{
    SuiteOptions opcoes;
    opcoes.extraSql = antes + QStringLiteral("INSERT INTO CADCLI (") + colunas +
                      QStringLiteral(") VALUES (") + valores + QStringLiteral(");\nCOMMIT;\n");
    return opcoes;
}

// What the start-up shows and whether it ended the program.
struct Inicio {
    QList<platform::MessageBoxRecord> caixas;
    // This is set only when the end catcher turned the program's end into a ProgramEnded
    // exception.
    bool terminou = false;
};

class DataModulo : public ::testing::Test {
protected:
    // dm and the globals it fills outlive a test otherwise. Loops below also free the module
    // between iterations, because each iteration builds a new one.
    void TearDown() override { LiberarDataModulo(); }

    // Both recorders are live only during CriarDataModulo. Boxes shown before a program end are
    // still collected, because ProgramEnded is caught here before boxes() is read.
    Inicio criar()
    {
        MessageBoxRecorder caixas;
        ProgramEndCatcher fim;
        Inicio inicio;
        try {
            CriarDataModulo();
        } catch (const ProgramEnded&) {
            inicio.terminou = true;
        }
        inicio.caixas = caixas.boxes();
        return inicio;
    }
};

// This is the fatal path: the program ended after exactly one box with the database-error caption.
void esperarSoACaixa(const Inicio& inicio, const QString& texto)
{
    EXPECT_TRUE(inicio.terminou);
    ASSERT_EQ(inicio.caixas.size(), 1);
    EXPECT_EQ(inicio.caixas[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(inicio.caixas[0].flags, 16);
    EXPECT_EQ(inicio.caixas[0].text, texto);
}

// One start-up case per row. est and planoPadrao are spliced as SQL into the CADCLI insert, and
// the rest are the expected global values.
struct Estado {
    const char* nome;
    QString est;         // SQL literal
    QString planoPadrao; // SQL literal
    QString sistema;
    QString mascara;
    QString mascara2;
    int digitos;
    int niveis;
};

} // namespace

TEST_F(DataModulo, AbreAConexaoComOsParametrosFixosEOBancoDoAno)
{
    SuiteFixture suite(
        comCliente(QStringLiteral("CLNT1, EST, MEXER"), QStringLiteral("'PREFEITURA', 'SP', '2015'")));
    const Inicio inicio = criar();
    EXPECT_FALSE(inicio.terminou);
    EXPECT_TRUE(inicio.caixas.isEmpty());
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(dm->Conexao.connected());
    EXPECT_TRUE(dm->qrCliente.active());
    // The client query is left open after start-up, over the whole CADCLI table.
    EXPECT_EQ(dm->qrCliente.commandText, QStringLiteral("select * from cadcli"));

    const platform::db::SqlConnection& c = dm->Conexao;
    EXPECT_EQ(c.connectionName, QStringLiteral("FBConnection"));
    EXPECT_EQ(c.driverName, QStringLiteral("Firebird"));
    EXPECT_EQ(c.getDriverFunc, QStringLiteral("getSQLDriverINTERBASE"));
    EXPECT_EQ(c.libraryName, QStringLiteral("dbxfb.dll"));
    EXPECT_FALSE(c.loginPrompt);
    EXPECT_EQ(c.param(QStringLiteral("database")), suite.databasePath());
    // Each parameter line is cut at its first '=' and lowercased, so the order of the names is
    // compared and their case is not.
    const QStringList nomes = [&c] {
        QStringList n;
        for (const QString& linha : c.params())
            n.append(linha.section(QLatin1Char('='), 0, 0).toLower());
        return n;
    }();
    // The before-connect step's "DataBase" takes the place of the "Database" line.
    EXPECT_EQ(nomes,
              QStringList({"drivername", "database", "caminho_salvo", "rolename", "user_name", "password",
                           "servercharset", "sqldialect", "errorresourcefile", "localecode", "blobsize",
                           "commitretain", "waitonlocks", "isolationlevel", "trim char", "useunicode"}));
    EXPECT_EQ(c.param(QStringLiteral("User_Name")), QStringLiteral("KVTJORB8"));
    EXPECT_EQ(c.param(QStringLiteral("Password")), QStringLiteral("wexu"));
    EXPECT_EQ(c.param(QStringLiteral("ServerCharSet")), QStringLiteral("WIN1252"));
    EXPECT_EQ(c.param(QStringLiteral("SQLDialect")), QStringLiteral("3"));
    EXPECT_EQ(c.param(QStringLiteral("IsolationLevel")), QStringLiteral("ReadCommitted"));
    // EST and MEXER from the single CADCLI row become EstadoCliente and AnoExercicio.
    EXPECT_EQ(EstadoCliente, QStringLiteral("SP"));
    EXPECT_EQ(AnoExercicio, QStringLiteral("2015"));
}

TEST_F(DataModulo, SistemaEMascarasPeloEstadoDoCliente)
{
    // SP's masks are also used by other states that have the standard plan.
    const QString sp7 = QStringLiteral("!9.9.9.9.9.99.99;0;_");
    const QString sp7b = QStringLiteral("!9.9.9.99.99.99;0;_");
    // The niveis value is the dot count plus one: sp7 has 6 dots, giving 7. The digits count the
    // 9s: 1+1+1+1+1+2+2 = 9. SP ignores PLANO_PADRAO. Other states get SIAFI only with exactly
    // 'S'. Lowercase 'sp' is not SP.
    const QList<Estado> estados = {
        {"SaoPaulo", "'SP'", "'N'", "AUDESP", sp7, sp7b, 9, 7},
        {"Rondonia", "'RO'", "'S'", "SIGAP", "!9.9.9.9.9.99.99.99.99.99;0;_", "!9.9.9.99.99.99.99.99.99;0;_",
         15, 10},
        {"MatoGrosso", "'MT'", "'S'", "APLIC", "!9.9.9.9.9.99.99.99;0;_", "!9.9.9.9.9.99.99.99;0;_", 11, 8},
        {"Para", "'PA'", "'S'", "ECONTAS", "!9.9.9.9.9.99.99.99;0;_", "!9.9.9.99.99.99.99;0;_", 11, 8},
        {"OutroComPlanoPadrao", "'SC'", "'S'", "SIAFI", sp7, sp7b, 9, 7},
        {"OutroComPlanoMinusculo", "'SC'", "'s'", "", "", "", -1, 1},
        {"OutroComPlanoVazio", "'SC'", "''", "", "", "", -1, 1},
        {"OutroComPlanoNulo", "'SC'", "NULL", "", "", "", -1, 1},
        {"SaoPauloMinusculoComPlano", "'sp'", "'S'", "SIAFI", sp7, sp7b, 9, 7},
        {"SaoPauloMinusculoSemPlano", "'sp'", "'N'", "", "", "", -1, 1},
    };
    // Each case gets its own database and module, freed at the end of the iteration.
    for (const Estado& e : estados) {
        SCOPED_TRACE(e.nome);
        SuiteFixture suite(comCliente(QStringLiteral("EST, MEXER, PLANO_PADRAO"),
                                      e.est + QStringLiteral(", '2015', ") + e.planoPadrao));
        const Inicio inicio = criar();
        EXPECT_TRUE(inicio.caixas.isEmpty());
        EXPECT_EQ(SistemaTCE, e.sistema);
        EXPECT_EQ(MascaraConta, e.mascara);
        EXPECT_EQ(MascaraConta2, e.mascara2);
        EXPECT_EQ(DigitosConta, e.digitos);
        EXPECT_EQ(NiveisConta, e.niveis);
        LiberarDataModulo();
    }
}

TEST_F(DataModulo, EstadoComBrancoNoFimContaComoOutroCodigo)
{
    // EST is widened to CHAR(3) first so that the trailing blank is stored. 'SP ' then behaves
    // like any other state: SIAFI with plan 'S', nothing with 'N'.
    for (const auto& [plano, sistema] : {std::pair{"'S'", "SIAFI"}, std::pair{"'N'", ""}}) {
        SCOPED_TRACE(plano);
        SuiteFixture suite(
            comCliente(QStringLiteral("EST, PLANO_PADRAO"), QStringLiteral("'SP ', ") + plano,
                       QStringLiteral("ALTER TABLE CADCLI ALTER EST TYPE CHAR(3);\nCOMMIT;\n")));
        criar();
        EXPECT_EQ(EstadoCliente, QStringLiteral("SP "));
        EXPECT_EQ(SistemaTCE, QLatin1String(sistema));
        LiberarDataModulo();
    }
}

// With no CADCLI row, the results are empty values, digits -1 and one level, as for a state
// without a plan.
TEST_F(DataModulo, CadcliVazioNaoEscolheSistema)
{
    SuiteFixture suite;
    const Inicio inicio = criar();
    EXPECT_TRUE(inicio.caixas.isEmpty());
    EXPECT_EQ(EstadoCliente, QString());
    EXPECT_EQ(AnoExercicio, QString());
    EXPECT_EQ(SistemaTCE, QString());
    EXPECT_EQ(DigitosConta, -1);
    EXPECT_EQ(NiveisConta, 1);
}

// Only '.' characters count, each adding one to a base of 1: two dots give 3 whatever else the
// string holds.
TEST_F(DataModulo, ContaNiveisSomaUmAosPontos)
{
    EXPECT_EQ(CONTA_NIVEIS(QString()), 1);
    EXPECT_EQ(CONTA_NIVEIS(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_")), 10);
    EXPECT_EQ(CONTA_NIVEIS(QStringLiteral("..")), 3);
}

// Without the driver library, start-up ends at the first check and the connection is never opened.
TEST_F(DataModulo, SemBibliotecaDoDriverSoAPrimeiraCaixaEOFim)
{
    SuiteOptions opcoes;
    opcoes.driverLibrary = false;
    SuiteFixture suite(opcoes);
    const Inicio inicio = criar();
    esperarSoACaixa(inicio, textoSemDriver);
    EXPECT_FALSE(dm->Conexao.connected());
}

// The box names only the file, JORB2015.FDB, built from the year.
TEST_F(DataModulo, BancoAusenteMostraASegundaCaixaComOArquivo)
{
    SuiteOptions opcoes;
    opcoes.createDatabase = false;
    SuiteFixture suite(opcoes);
    esperarSoACaixa(criar(), textoSemBanco(QStringLiteral("JORB2015.FDB")));
    EXPECT_FALSE(dm->Conexao.connected());
}

// The year read from the ini picks the file name, so 2016 asks for JORB2016.FDB, which the suite
// never built.
TEST_F(DataModulo, AnoSemPastaMostraASegundaCaixa)
{
    SuiteFixture suite;
    suite.writeJorbIniKey(QStringLiteral("Ano"), QStringLiteral("2016"));
    esperarSoACaixa(criar(), textoSemBanco(QStringLiteral("JORB2016.FDB")));
}

// A missing client library gives the second box, not the first; only the driver library leads to
// the first.
TEST_F(DataModulo, BibliotecaClienteAusenteSoASegundaCaixa)
{
    SuiteFixture suite;
    suite.writeJorbIniKey(QStringLiteral("DLL"), QStringLiteral("libcliente_inexistente.so"));
    esperarSoACaixa(criar(), textoSemBanco(QStringLiteral("JORB2015.FDB")));
}

TEST_F(DataModulo, AnoAusenteDaAoArquivoOAnoDoisMilESete)
{
    // The path routine reads Ano without a default, so the year folder is "ARQ" alone, while the
    // file name takes the year 2007.
    SuiteOptions opcoes;
    // The fixture builds under an empty year, then the Ano key is removed entirely (a null
    // QString), and the file is renamed to the 2007 name the program then expects.
    opcoes.ano = QStringLiteral("");
    SuiteFixture suite(opcoes);
    suite.writeJorbIniKey(QStringLiteral("Ano"), QString());
    const QString arquivo2007 = suite.dataFolder() + QStringLiteral("JORB2007.FDB");
    ASSERT_TRUE(QFile::rename(suite.databasePath(), arquivo2007));
    const Inicio inicio = criar();
    EXPECT_TRUE(inicio.caixas.isEmpty());
    EXPECT_TRUE(dm->Conexao.connected());
    EXPECT_EQ(dm->Conexao.param(QStringLiteral("DataBase")), arquivo2007);
}

// An Ano key present but empty differs from an absent one: the file name gets no year at all.
TEST_F(DataModulo, AnoVazioProcuraJorbPontoFdb)
{
    SuiteFixture suite;
    suite.writeJorbIniKey(QStringLiteral("Ano"), QStringLiteral(""));
    esperarSoACaixa(criar(), textoSemBanco(QStringLiteral("JORB.FDB")));
}

// The null string removes the DLL key and the empty one writes it blank; both fall back to
// FBCLIENT.DLL.
TEST_F(DataModulo, DllAusenteOuVaziaUsaOClientePadrao)
{
    for (const QString& dll : {QString(), QStringLiteral("")}) {
        SCOPED_TRACE(dll.isNull() ? "ausente" : "vazia");
        SuiteFixture suite;
        suite.writeJorbIniKey(QStringLiteral("DLL"), dll);
        const Inicio inicio = criar();
        EXPECT_TRUE(inicio.caixas.isEmpty());
        EXPECT_EQ(dm->Conexao.vendorLib, QStringLiteral("FBCLIENT.DLL"));
        EXPECT_TRUE(dm->Conexao.connected());
        LiberarDataModulo();
    }
}

TEST_F(DataModulo, CadcliSemColunaVaiParaACaixaPadraoEOInicioContinua)
{
    // The default error box uses the application title as its caption, so a known title is set
    // first.
    platform::Application::instance()->setTitle(QStringLiteral("Gerador de Arquivos - Tavro"));
    {
        SuiteFixture suite(comCliente(QStringLiteral("MEXER"), QStringLiteral("'2015'"),
                                      QStringLiteral("ALTER TABLE CADCLI DROP EST;\nCOMMIT;\n")));
        // A missing EST column throws inside start-up. The exception goes to the default box,
        // prefixed with the dataset's name, and start-up goes on with the connection open.
        const Inicio inicio = criar();
        EXPECT_FALSE(inicio.terminou);
        ASSERT_EQ(inicio.caixas.size(), 1);
        EXPECT_EQ(inicio.caixas[0].caption, QStringLiteral("Gerador de Arquivos - Tavro"));
        EXPECT_EQ(inicio.caixas[0].flags, 16);
        EXPECT_TRUE(inicio.caixas[0].text.startsWith(QStringLiteral("qrCliente: Field 'EST' not found")))
            << inicio.caixas[0].text.toStdString();
        ASSERT_NE(dm, nullptr);
        EXPECT_TRUE(dm->Conexao.connected());
        EXPECT_EQ(AnoExercicio, QString());
        // Reading stopped before the year and masks were set, so DigitosConta is 0 here, not the
        // -1 of an empty table.
        EXPECT_EQ(DigitosConta, 0);
        LiberarDataModulo();
    }
    // Another state needs PLANO_PADRAO; what was read before the failing test keeps its value.
    SuiteFixture suite(comCliente(QStringLiteral("EST, MEXER"), QStringLiteral("'SC', '2015'"),
                                  QStringLiteral("ALTER TABLE CADCLI DROP PLANO_PADRAO;\nCOMMIT;\n")));
    // SC needs PLANO_PADRAO, so the failure comes after EST and MEXER were already read;
    // SistemaTCE stays empty and NiveisConta 0.
    const Inicio inicio = criar();
    ASSERT_EQ(inicio.caixas.size(), 1);
    EXPECT_TRUE(inicio.caixas[0].text.startsWith(QStringLiteral("qrCliente: Field 'PLANO_PADRAO' not found")))
        << inicio.caixas[0].text.toStdString();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(EstadoCliente, QStringLiteral("SC"));
    EXPECT_EQ(AnoExercicio, QStringLiteral("2015"));
    EXPECT_EQ(SistemaTCE, QString());
    EXPECT_EQ(NiveisConta, 0);
}

TEST_F(DataModulo, OutroEstadoSemPlanoPadraoSoImportaForaDosQuatro)
{
    SuiteFixture suite(comCliente(QStringLiteral("EST, MEXER"), QStringLiteral("'RO', '2015'"),
                                  QStringLiteral("ALTER TABLE CADCLI DROP PLANO_PADRAO;\nCOMMIT;\n")));
    // RO's system does not read PLANO_PADRAO, so the dropped column shows no box.
    const Inicio inicio = criar();
    EXPECT_TRUE(inicio.caixas.isEmpty());
    EXPECT_EQ(SistemaTCE, QStringLiteral("SIGAP"));
}

TEST_F(DataModulo, CadaAberturaDaConexaoRefazAsVerificacoes)
{
    SuiteFixture suite;
    ASSERT_TRUE(criar().caixas.isEmpty());
    // The driver library is removed after a good start. Reopening the closed client query reopens
    // the connection, which runs the before-connect checks again.
    QFile::remove(suite.executableFolder() + QStringLiteral("libdbxfb.so"));
    dm->qrCliente.close();
    dm->Conexao.close();

    // These recorders are needed because criar's recorders no longer exist; ProgramEnded then
    // surfaces from the open call itself.
    MessageBoxRecorder caixas;
    ProgramEndCatcher fim;
    EXPECT_THROW(dm->qrCliente.open(), ProgramEnded);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, textoSemDriver);
}

namespace {

// Gives the suite's user another password on the server, so the program's own is refused.
void trocarSenhaNoServidor(const testing_support::FirebirdServer& servidor, const QString& banco)
{
    QProcess isql;
    // Merged channels put isql's error text into the failure message.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-password"), QStringLiteral("masterkey"), servidor.connectionString(banco)});
    ASSERT_TRUE(isql.waitForStarted());
    isql.write("ALTER USER KVTJORB8 PASSWORD 'outra';\nCOMMIT;\n");
    // Closing the write channel ends isql's input, so it runs the script and exits.
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
}

} // namespace

TEST_F(DataModulo, ServidorQueRecusaASenhaMostraASegundaCaixa)
{
    SuiteFixture suite(comCliente(QStringLiteral("EST"), QStringLiteral("'MT'")));
    testing_support::FirebirdServer servidor; // started after the database is built: it then holds the file
    // With a Servidor key the DataBase parameter becomes the server's connection string for the
    // same file.
    suite.writeJorbIniKey(QStringLiteral("Servidor"), servidor.address());

    const Inicio aceito = criar();
    EXPECT_TRUE(aceito.caixas.isEmpty());
    EXPECT_EQ(dm->Conexao.param(QStringLiteral("DataBase")), servidor.connectionString(suite.databasePath()));
    EXPECT_EQ(SistemaTCE, QStringLiteral("APLIC"));
    LiberarDataModulo();

    // The program's fixed credentials are now refused. Start-up shows the same box as a missing
    // database, naming only the file, and leaves the connection closed.
    trocarSenhaNoServidor(servidor, suite.databasePath());
    esperarSoACaixa(criar(), textoSemBanco(QStringLiteral("JORB2015.FDB")));
    EXPECT_FALSE(dm->Conexao.connected());
}
