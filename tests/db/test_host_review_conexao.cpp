// The suite's throw-away connections: the connection test that guards start-up, and the client
// library that the locked-database check takes from the settings file.
#include "hostdb/TrataErros.h"
#include "platform/rtl/Exceptions.h"
#include "support/MessageBoxRecorder.h"
#include "support/SuiteFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::MessageBoxRecorder;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

const QString arquivoDoAno = QStringLiteral("JORB2015.FDB");

void escreverChave(const SuiteFixture& suite, const QString& chave, const QString& valor)
{
    QMap<QString, QString> chaves;
    chaves.insert(chave, valor);
    suite.writeJorbIni(chaves);
}

} // namespace

TEST(TestaConexao, AbreEFechaOBancoDoAnoOuDizQueNao)
{
    SuiteFixture suite;
    EXPECT_TRUE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("D")));
    EXPECT_TRUE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("B")));
    EXPECT_FALSE(TESTA_CONEXAO(QStringLiteral("JORB2016.FDB"), QStringLiteral("D")));

    // The client library comes from the settings file; one that cannot be loaded is a failure
    // to open like any other.
    escreverChave(suite, QStringLiteral("DLL"), QStringLiteral("libcliente_inexistente.so"));
    EXPECT_FALSE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("D")));
    escreverChave(suite, QStringLiteral("DLL"), QStringLiteral(""));
    EXPECT_TRUE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("D")));
}

TEST(TestaConexao, SoOPrimeiroDMaiusculoDoSeletorViraB)
{
    // In local mode "DE" is the export folder and "BE" is no selector at all, so it names the
    // TABDEF folder: the database copied there opens only through the selector made "BE".
    SuiteFixture suite;
    const QString tabdef = suite.root() + QStringLiteral("/dados/TABDEF/");
    ASSERT_TRUE(QDir().mkpath(tabdef));
    ASSERT_TRUE(QFile::copy(suite.databasePath(), tabdef + arquivoDoAno));

    EXPECT_TRUE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("DE")));
    EXPECT_FALSE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("dE"))); // lower case: stays the export folder
    EXPECT_TRUE(QDir(suite.dataFolder() + QStringLiteral("EXPORTA")).exists());
}

TEST(TestaConexao, ErrosDoCaminhoChegamAQuemChamou)
{
    // Only the opening is protected: the path service's own errors are not a failed connection.
    SuiteFixture suite;
    EXPECT_THROW(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("DAX")), platform::EConvertError);
    escreverChave(suite, QStringLiteral("Ano"), QStringLiteral("2016"));
    EXPECT_THROW(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("TPD")), platform::Exception);
}

TEST(TrataErroBancoBloqueio, BibliotecaClienteDoArquivoDeConfiguracao)
{
    const QString bloqueado = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
    SuiteOptions opcoes;
    opcoes.extraSql = QStringLiteral("INSERT INTO CADCLI (EST, BLOQBANCO, BLOQNOME, BLOQMSG) "
                                     "VALUES ('SP', 'S', 'ANA', 'Backup');\nCOMMIT;\n");
    SuiteFixture suite(opcoes);
    const QString caixaDeBloqueio =
        QStringLiteral(
            "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
            "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ANA\rMensagem do "
            "usuário: Backup\r\rErro:") +
        bloqueado;

    const struct {
        const char* caso;
        QString dll; // null: absent from the settings file
        QString texto;
    } casos[] = {
        // Without a DLL key the check names the driver library without a folder and the
        // platform's client; both are found.
        {"ausente", QString(), caixaDeBloqueio},
        {"vazia", QStringLiteral(""), caixaDeBloqueio},
        {"nomeada", QStringLiteral("fbclient.dll"), caixaDeBloqueio},
        {"inexistente", QStringLiteral("libcliente_inexistente.so"),
         QStringLiteral("Ocorreram Problemas...\r") + bloqueado},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        escreverChave(suite, QStringLiteral("DLL"), caso.dll);
        MessageBoxRecorder caixas;
        EXPECT_TRUE(TRATA_ERRO_BANCO(bloqueado));
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Erro"));
        EXPECT_EQ(caixas.boxes()[0].flags, 16);
        EXPECT_EQ(caixas.boxes()[0].text, caso.texto);
    }
}
