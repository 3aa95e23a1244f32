// The embedded database engine installs its own SIGTERM and SIGINT handlers when it loads; the data
// module puts the program's back once it has connected, so a signal always ends the program.
#include "hostdb/uDataModulo.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/EndSignalWatcher.h"
#include "support/QtPrinting.h"
#include "support/SinaisPadrao.h"
#include "support/SuiteFixture.h"

#include <csignal>
#include <gtest/gtest.h>

using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

constexpr int kSinais[] = {SIGTERM, SIGINT, SIGHUP};

QStringList sinaisSemOTratadorDoPrograma()
{
    QStringList faltando;
    for (const int sinal : kSinais)
        if (!platform::endSignalHandlerInstalled(sinal))
            faltando << platform::endSignalName(sinal);
    return faltando;
}

// The engine loads with the data module's first connection (its before-connect test included):
// this test must be the first of its process to connect.
TEST(SinaisDeFimEMotorDoBanco, ODataModuloDevolveOsTratadoresDoProgramaDepoisDeConectar)
{
    SuiteOptions opcoes;
    opcoes.extraSql = QStringLiteral("INSERT INTO CADCLI (MEXER) VALUES ('2015');\n");
    SuiteFixture suite(opcoes);
    testing_support::sinaisDeFimPadrao(); // nohup or a shell's background job may have ignored some
    platform::installEndSignalHandlers();
    EXPECT_EQ(sinaisSemOTratadorDoPrograma(), QStringList());

    CriarDataModulo();
    ASSERT_TRUE(dm->Conexao.connected());
    EXPECT_EQ(sinaisSemOTratadorDoPrograma(), QStringList());
    LiberarDataModulo();

    // Later connections find the engine loaded and leave the handlers alone.
    platform::db::SqlConnection conexao;
    testing_support::configureSuiteConnection(conexao, suite.databasePath());
    conexao.open();
    EXPECT_EQ(sinaisSemOTratadorDoPrograma(), QStringList());
}

} // namespace
