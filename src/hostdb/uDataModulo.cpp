/*
 * Holds the program's single data module in the global dm, along with client facts read from
 * CADCLI. CriarDataModulo builds the module. Before its connection opens, the connection checks
 * for the driver library and tests the year's database file, and ends the program when either is
 * missing. DataModuleCreate then opens the client query, stores the state and year, picks the TCE
 * system and its account masks from the state, and derives the digit and level counts. The E_
 * predicates read through dm, so they need CriarDataModulo first. LiberarDataModulo frees the
 * module and clears the globals.
 */
#include "hostdb/uDataModulo.h"

#include "hostdb/TrataErros.h"
#include "platform/db/DriverLibrary.h"
#include "platform/rtl/EndSignalWatcher.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <exception>

// Null before CriarDataModulo and after LiberarDataModulo; campoDoCliente dereferences it without
// a check.
Tdm* dm = nullptr;

// Filled by DataModuleCreate and cleared by resetarEstadoDaUnidade.
QString EstadoCliente;
QString AnoExercicio;
QString SistemaTCE;
QString MascaraConta;
QString MascaraConta2;
int DigitosConta = 0;
int NiveisConta = 0;

namespace {

const QString tituloErroBanco = QStringLiteral("Erro na Base de Dados");

// The program cannot work without its database, so both start-up failures end it at once.
constexpr int codigoSaidaSemBanco = 1;

void configurarConexao(platform::db::SqlConnection& conexao)
{
    conexao.connectionName = QStringLiteral("FBConnection");
    conexao.driverName = QStringLiteral("Firebird");
    conexao.getDriverFunc = QStringLiteral("getSQLDriverINTERBASE");
    conexao.libraryName = QStringLiteral("dbxfb.dll");
    conexao.vendorLib = QStringLiteral("fbclient.dll");
    conexao.loginPrompt = false;
    // The whole parameter list is replaced. Database stays empty here and is set by
    // ConexaoBeforeConnect.
    conexao.params() = QStringList{
        QStringLiteral("DriverName=Firebird"),   QStringLiteral("Database="),
        QStringLiteral("CAMINHO_SALVO="),        QStringLiteral("RoleName=RoleName"),
        QStringLiteral("User_Name=KVTJORB8"),    QStringLiteral("Password=wexu"),
        QStringLiteral("ServerCharSet=WIN1252"), QStringLiteral("SQLDialect=3"),
        QStringLiteral("ErrorResourceFile="),    QStringLiteral("LocaleCode=0000"),
        QStringLiteral("BlobSize=-1"),           QStringLiteral("CommitRetain=False"),
        QStringLiteral("WaitOnLocks=True"),      QStringLiteral("IsolationLevel=ReadCommitted"),
        QStringLiteral("Trim Char=False"),       QStringLiteral("UseUnicode=False"),
    };
}

void resetarEstadoDaUnidade()
{
    EstadoCliente.clear();
    AnoExercicio.clear();
    SistemaTCE.clear();
    MascaraConta.clear();
    MascaraConta2.clear();
    DigitosConta = 0;
    NiveisConta = 0;
}

// A field of the current CADCLI row as text. The field is looked up first, so a missing column
// always raises; an empty CADCLI has no current row and every field reads as empty text.
QString campoDoCliente(const QString& nome)
{
    platform::db::ClientDataSet& cliente = dm->qrCliente;
    // The query is opened on first use, so the predicates work even when called before
    // DataModuleCreate opens it.
    if (!cliente.active())
        cliente.open();
    const platform::db::Field campo = cliente.fieldByName(nome);
    if (cliente.recNo() == 0)
        return QString();
    return campo.asString();
}

void definirSistema(const QString& sistema, const QString& mascara, const QString& mascara2)
{
    SistemaTCE = sistema;
    MascaraConta = mascara;
    MascaraConta2 = mascara2;
}

// Only ASCII digits are counted. For "!9.9.9.9.9.99.99;0;_" this gives 10, so DigitosConta becomes
// 9.
int contarDigitos(const QString& texto)
{
    int digitos = 0;
    for (const QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digitos;
    }
    return digitos;
}

[[noreturn]] void finalizarSemBanco(const QString& texto)
{
    // Without an owner the box belongs to the application's window.
    platform::messageBox(nullptr, texto, tituloErroBanco, platform::MB_ICONERROR);
    // Marked noreturn, so callers need no code after the box.
    platform::endProgramNow(codigoSaidaSemBanco);
}

} // namespace

Tdm::Tdm() : qrCliente(&Conexao), cdsBalancete(&Conexao)
{
    configurarConexao(Conexao);
    // The hook runs ConexaoBeforeConnect each time Conexao is about to open.
    Conexao.beforeConnect = [this] { ConexaoBeforeConnect(); };
    qrCliente.name = QStringLiteral("qrCliente");
    qrCliente.commandText = QStringLiteral("select * from cadcli");
    cdsBalancete.name = QStringLiteral("cdsBalancete");
}

Tdm::~Tdm() = default;

void Tdm::ConexaoBeforeConnect()
{
    // The driver library is checked before anything else; without it the program ends after the
    // box.
    if (!QFileInfo::exists(platform::db::driverLibraryFile(QStringLiteral("dbxfb.dll")))) {
        finalizarSemBanco(
            QStringLiteral(
                "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                "(dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                "automático e marque a opção ") +
            QLatin1Char('"') + QStringLiteral("Biblioteca para Conexão Nova") + QLatin1Char('"') +
            QStringLiteral(" .\r\rO Sistema será finalizado."));
    }

    QString ano;
    QString bibliotecaCliente;
    {
        const platform::IniFile ini(PASTA_CONFIGURACAO(QStringLiteral("JORB.INI"), false) +
                                    QStringLiteral("Jorb.ini"));
        // Missing keys give "2007" and FBCLIENT.DLL, and an empty DLL value present in the file is
        // replaced just below.
        ano = ini.readString(QStringLiteral("JORB"), QStringLiteral("ano"), QStringLiteral("2007"));
        bibliotecaCliente =
            ini.readString(QStringLiteral("JORB"), QStringLiteral("DLL"), QStringLiteral("FBCLIENT.DLL"));
    }
    if (bibliotecaCliente.isEmpty())
        bibliotecaCliente = QStringLiteral("FBCLIENT.DLL");

    const QString arquivoBanco = QStringLiteral("JORB") + ano + QStringLiteral(".FDB");

    // The "D" selector is tested as "B", the same folder that the DataBase parameter below is
    // built from.
    const bool bancoEncontrado = TESTA_CONEXAO(arquivoBanco, QStringLiteral("D"));
    platform::restoreEndSignalHandlers(); // the test connection loaded the engine
    if (!bancoEncontrado) {
        finalizarSemBanco(QStringLiteral("Base de Dados do sistema não encontrada ") + arquivoBanco +
                          QStringLiteral("!!! O Sistema será finalizado."));
    }

    Conexao.vendorLib = bibliotecaCliente;
    // With the default Ano, this is "<B folder>JORB2007.FDB".
    Conexao.setParam(QStringLiteral("DataBase"), RETORNA_CAMINHO(QStringLiteral("B")) + arquivoBanco);
    Conexao.setParam(QStringLiteral("ServerCharSet"), QStringLiteral("WIN1252"));
    Conexao.loginPrompt = false;
}

void Tdm::DataModuleCreate()
{
    // Reaches the query through dm, not through this, so dm must already point at this module, as
    // CriarDataModulo arranges.
    dm->qrCliente.open();
    // An attach may bring the database engine's own signal handlers back.
    platform::restoreEndSignalHandlers();
    EstadoCliente = campoDoCliente(QStringLiteral("EST"));
    AnoExercicio = campoDoCliente(QStringLiteral("MEXER"));

    // Each check rereads EST. The states are mutually exclusive and E_SIAFI excludes all four, so
    // at most one system is set. When none matches, the masks stay as they were.
    if (E_AUDESP())
        definirSistema(QStringLiteral("AUDESP"), QStringLiteral("!9.9.9.9.9.99.99;0;_"),
                       QStringLiteral("!9.9.9.99.99.99;0;_"));
    if (E_SIAFI())
        definirSistema(QStringLiteral("SIAFI"), QStringLiteral("!9.9.9.9.9.99.99;0;_"),
                       QStringLiteral("!9.9.9.99.99.99;0;_"));
    if (E_SIGAP())
        definirSistema(QStringLiteral("SIGAP"), QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"),
                       QStringLiteral("!9.9.9.99.99.99.99.99.99;0;_"));
    if (E_APLIC())
        definirSistema(QStringLiteral("APLIC"), QStringLiteral("!9.9.9.9.9.99.99.99;0;_"),
                       QStringLiteral("!9.9.9.9.9.99.99.99;0;_"));
    if (E_ECONTAS())
        definirSistema(QStringLiteral("ECONTAS"), QStringLiteral("!9.9.9.9.9.99.99.99;0;_"),
                       QStringLiteral("!9.9.9.99.99.99.99;0;_"));

    // The ";0;_" tail of every mask holds one digit that is no position of the account code.
    DigitosConta = contarDigitos(MascaraConta) - 1;
    // For "!9.9.9.9.9.99.99;0;_" this is 7. With no system matched, the empty mask gives 1 level
    // and -1 digits.
    NiveisConta = CONTA_NIVEIS(MascaraConta);
}

void Tdm::cdsBalanceteReconcileError(const QString& mensagemErro)
{
    TRATA_ERRO_BANCO(mensagemErro);
}

void CriarDataModulo()
{
    // dm is assigned before DataModuleCreate because that method reads through it. If creation
    // throws, the exception is shown and the module is kept.
    dm = new Tdm();
    try {
        dm->DataModuleCreate();
    } catch (const std::exception& erro) {
        platform::Application::instance()->showException(erro);
    }
}

void LiberarDataModulo()
{
    delete dm;
    dm = nullptr;
    // The globals are cleared as well, so nothing from the freed module is kept.
    resetarEstadoDaUnidade();
}

bool E_AUDESP()
{
    return campoDoCliente(QStringLiteral("EST")) == QLatin1String("SP");
}

bool E_SIAFI()
{
    const QString estado = campoDoCliente(QStringLiteral("EST"));
    // States with their own system never use SIAFI. Any other state does only when PLANO_PADRAO is
    // exactly "S".
    for (const char* proprio : {"SP", "RO", "MT", "PA"}) {
        if (estado == QLatin1String(proprio))
            return false;
    }
    return campoDoCliente(QStringLiteral("PLANO_PADRAO")) == QLatin1String("S");
}

bool E_SIGAP()
{
    return campoDoCliente(QStringLiteral("EST")) == QLatin1String("RO");
}

bool E_APLIC()
{
    return campoDoCliente(QStringLiteral("EST")) == QLatin1String("MT");
}

bool E_ECONTAS()
{
    return campoDoCliente(QStringLiteral("EST")) == QLatin1String("PA");
}

int CONTA_NIVEIS(const QString& mascara)
{
    // The number of dots plus one; a mask without dots, empty included, gives 1.
    return int(mascara.count(QLatin1Char('.'))) + 1;
}
