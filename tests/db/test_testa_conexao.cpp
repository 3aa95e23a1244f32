// The connection test that guards start-up: a throw-away connection to the year's database in the
// folder a path selector names, with the client library of the settings file.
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

} // namespace

TEST(TestaConexao, AbreEFechaOBancoDoAnoOuDizQueNao)
{
    SuiteFixture suite;
    EXPECT_TRUE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("D")));
    EXPECT_TRUE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("B")));
    EXPECT_FALSE(TESTA_CONEXAO(QStringLiteral("JORB2016.FDB"), QStringLiteral("D")));

    // The client library comes from the settings file; one that cannot be loaded is a failure
    // to open like any other.
    suite.writeJorbIniKey(QStringLiteral("DLL"), QStringLiteral("libcliente_inexistente.so"));
    EXPECT_FALSE(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("D")));
    suite.writeJorbIniKey(QStringLiteral("DLL"), QStringLiteral(""));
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
    suite.writeJorbIniKey(QStringLiteral("Ano"), QStringLiteral("2016"));
    EXPECT_THROW(TESTA_CONEXAO(arquivoDoAno, QStringLiteral("TPD")), platform::Exception);
}
