/*
 * Gives generation tests a ready fixture. FormatoBrasileiro saves a copy of the process-wide
 * format settings, changes them, and assigns the copy back when destroyed, so such objects must
 * end in reverse order of creation. GeracaoTeste builds the suite installation, connects to its
 * database, points the window without widgets at a fresh output folder, and on each run gathers
 * into `caixas` both the window's own messages and any boxes raised below it. The free functions
 * read the window's status rows, a folder's listing and the expected fixture files.
 */
#include "support/JanelaGeracaoTeste.h"

#include "geracao/GeracaoArquivos.h"
#include "platform/rtl/Exceptions.h"
#include "support/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testing_support {

// The copy is taken in the initializer, before the body changes the same shared settings.
FormatoBrasileiro::FormatoBrasileiro(QChar separadorDecimal, QChar separadorData)
    : anterior_(platform::formatSettings())
{
    platform::FormatSettings& formato = platform::formatSettings();
    formato.decimalSeparator = separadorDecimal;
    formato.dateSeparator = separadorData;
    formato.shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

FormatoBrasileiro::~FormatoBrasileiro()
{
    platform::formatSettings() = anterior_;
}

// extraSql defaults to an empty string, so the plain small year adds no statements.
SuiteOptions GeracaoTeste::anoPequeno(const QString& extraSql)
{
    SuiteOptions opcoes;
    opcoes.scripts = {QStringLiteral("schema.sql"), QStringLiteral("fiscal_small.sql")};
    opcoes.extraSql = extraSql;
    return opcoes;
}

// Members are built in declaration order: suite makes the database first, then balancete gets the
// connection's address and janela both of them. The connection is configured only in the body,
// after all three exist. A throw here skips the destructor, but members already built are still
// destroyed.
GeracaoTeste::GeracaoTeste(const SuiteOptions& opcoes)
    : suite(opcoes), balancete(&conexao), janela(conexao, balancete)
{
    configureSuiteConnection(conexao, suite.databasePath());
    // The trailing "/" lets existe() and ler() append a bare file name.
    pastaSaida_ = suite.root() + QStringLiteral("/saida/");
    if (!QDir().mkpath(pastaSaida_))
        throw std::runtime_error("cannot create the output folder");
    janela.caminho = pastaSaida_;
}

GeracaoTeste::~GeracaoTeste()
{
    // The datasets go first, then the connection, so the database file is free for the next test.
    janela.cdsAux().close();
    janela.CDSAUX2().close();
    balancete.close();
    conexao.close();
}

void GeracaoTeste::gerar(int indiceMes, const QString& empresa)
{
    janela.escolherMes(indiceMes, QStringLiteral("2015"));
    janela.empresa = empresa;
    gerar();
}

void GeracaoTeste::gerar()
{
    // The recorder lives only for this run; its boxes go after the window's messages in `caixas`.
    MessageBoxRecorder outrasCaixas; // boxes of the layers below the run, answered so none blocks
    // Cleared first so a second run on the same fixture does not keep the first run's error or
    // messages.
    erro.clear();
    janela.mensagens.clear();
    try {
        geracao::GeraArquivos(janela);
    } catch (const std::exception& e) {
        erro = platform::exceptionMessage(e);
    }
    // As the main window would show them.
    caixas.clear();
    for (const geracao::JanelaSemTela::Mensagem& mensagem : janela.mensagens) {
        platform::MessageBoxRecord caixa;
        caixa.text = mensagem.texto;
        caixa.caption = mensagem.titulo;
        // Only the Aviso icon becomes a warning box; every other icon is shown as information.
        caixa.flags = mensagem.icone == geracao::JanelaGeracao::Icone::Aviso ? platform::MB_ICONWARNING
                                                                             : platform::MB_ICONINFORMATION;
        caixas.append(caixa);
    }
    caixas.append(outrasCaixas.boxes());
}

bool GeracaoTeste::existe(const QString& nome) const
{
    return QFile::exists(pastaSaida_ + nome);
}

QByteArray GeracaoTeste::ler(const QString& nome) const
{
    QFile arquivo(pastaSaida_ + nome);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArray();
    return arquivo.readAll();
}

QStringList imagens(const GeracaoTeste& teste)
{
    QStringList lista;
    // One entry per status row, in the window's row order.
    for (const auto& linha : teste.janela.linhasStatus)
        lista << QString::number(linha.imagem);
    return lista;
}

QStringList arquivosNaPasta(const QString& pasta)
{
    // Unlike InstalacaoPrograma::arquivosNaPasta, folders are listed too.
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray arquivoEsperado(const QString& pasta, const QString& nome)
{
    // TAVRO_FIXTURES_DIR is a string literal joined to "/expected/" at compile time.
    QFile arquivo(QStringLiteral(TAVRO_FIXTURES_DIR "/expected/") + pasta + QLatin1Char('/') + nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(("missing expected file " + arquivo.fileName()).toStdString());
    return arquivo.readAll();
}

} // namespace testing_support
