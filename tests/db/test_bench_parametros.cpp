// The benchmark runs the real generation against a fiscal year: what the run saves of its
// choices must not reach the year's own settings file, which the program reads at its next start.
#include "support/JanelaGeracaoTeste.h"
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::arquivosNaPasta;
using testing_support::GeracaoTeste;
using testing_support::SuiteFixture;

namespace {

// Runs build/bin/tavro_bench once over the database, writing into `saida`.
void rodarBenchmark(const QString& banco, const QString& saida)
{
    QProcess bench;
    bench.start(QStringLiteral(TAVRO_BIN_DIR "/tavro_bench"),
                {QStringLiteral("--db"), banco, QStringLiteral("--rodadas"), QStringLiteral("1"),
                 QStringLiteral("--saida"), saida});
    ASSERT_TRUE(bench.waitForFinished(-1)) << bench.errorString().toStdString();
    ASSERT_EQ(bench.exitCode(), 0) << bench.readAllStandardError().toStdString();
    // The run did take place: all seven files are there.
    EXPECT_EQ(arquivosNaPasta(saida).size(), 7);
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

TEST(Benchmark, LeavesTheYearsSettingsFileAsItWasOrAbsent)
{
    SuiteFixture suite(GeracaoTeste::anoPequeno());
    const QString parametros = suite.dataFolder() + QStringLiteral("TAVROPARAM.ini");
    QTemporaryDir saida;
    ASSERT_TRUE(saida.isValid());

    rodarBenchmark(suite.databasePath(), saida.path() + QLatin1Char('/'));
    EXPECT_FALSE(QFile::exists(parametros));

    // The choices of the user's last run, in the system's code page, with a section of its own.
    const QByteArray lembrado = "[SRP]\r\nEMPRESA=3\r\nNOME=Fundo Municipal de Sa\xfa"
                                "de\r\nREFERENCIA=05 - Maio\r\nCAMINHO=/home/contador/saida/\r\n\r\n"
                                "[OUTRA]\r\nCHAVE=valor\r\n";
    {
        QFile arquivo(parametros);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_EQ(arquivo.write(lembrado), lembrado.size());
    }
    rodarBenchmark(suite.databasePath(), saida.path() + QLatin1Char('/'));
    // Byte for byte (each byte read as one Latin-1 character, so a failure shows the text).
    EXPECT_EQ(QString::fromLatin1(lerArquivo(parametros)), QString::fromLatin1(lembrado));
}

} // namespace
