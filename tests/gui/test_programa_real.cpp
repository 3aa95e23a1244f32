// The helper that runs the real program for the tests: waiting for an end that has come already
// (taken up while the test looked at whether it still ran) is over at once, not a timeout.
#include "support/ProgramaReal.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(ProgramaReal, EsperarOFimDeUmProgramaQueJaTerminou)
{
    InstalacaoPrograma instalacao(anoPequeno());
    ProgramaReal programa(instalacao, {QStringLiteral("qz"), QStringLiteral("maria")});
    ASSERT_TRUE(programa.esperarBancoAberto()) << programa.relatorio().toStdString();
    programa.enviar(SIGKILL);
    QElapsedTimer esperado;
    esperado.start();
    while (programa.rodando() && esperado.elapsed() < 5000)
        QThread::msleep(10);
    ASSERT_FALSE(programa.rodando());
    EXPECT_TRUE(programa.esperarFim(1000));
    EXPECT_FALSE(programa.terminouNormalmente());
}

} // namespace
