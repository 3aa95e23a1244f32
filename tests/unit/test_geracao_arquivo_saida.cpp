// The output file of the run: an older file replaced, fields padded as ESPACOS_DIREITA pads them,
// Windows-1252 with CR LF, and everything written so far on disk when the file is flushed, closed
// or abandoned by an exception.
#include "app/ArquivoSaida.h"
#include "hostdb/funcoes_tce.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using app::ArquivoSaida;

QByteArray ler(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<missing>");
}

TEST(ArquivoSaida, FixedWidthFieldsAreTheBytesOfEspacosDireita)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    const struct {
        int largura;
        QString texto;
    } casos[] = {
        {5, QStringLiteral("abc")},
        {3, QStringLiteral("abcdef")},
        {0, QStringLiteral("abc")},
        {-2, QStringLiteral("abc")},
        {4, QString()},
        {21, QStringLiteral("ABERTURA ORÇAMENTÁRIO")},
        {3, QStringLiteral("€Łx")},
        {1, QStringLiteral("ÇA")},
    };
    QByteArray esperado;
    {
        ArquivoSaida arquivo(caminho);
        for (const auto& caso : casos) {
            arquivo.campo(caso.largura, caso.texto);
            esperado += platform::encodeCp1252(ESPACOS_DIREITA(caso.largura, caso.texto));
        }
        arquivo.fimRegistro();
        arquivo.fechar();
    }
    EXPECT_EQ(ler(caminho), esperado + "\r\n");
}

TEST(ArquivoSaida, AnOlderFileIsReplacedAndFlushPutsTheRecordsOnDisk)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    QFile antigo(caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("conteúdo antigo\r\n");
    antigo.close();

    ArquivoSaida arquivo(caminho);
    EXPECT_EQ(ler(caminho), QByteArray());
    arquivo.campo(2, QStringLiteral("ab"));
    arquivo.fimRegistro();
    arquivo.flush();
    EXPECT_EQ(ler(caminho), QByteArray("ab\r\n"));
}

TEST(ArquivoSaida, AnExceptionLeavesTheFieldsWrittenSoFar)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    try {
        ArquivoSaida arquivo(caminho);
        arquivo.campo(8, QStringLiteral("01012015"));
        arquivo.fimRegistro();
        arquivo.campo(3, QStringLiteral("x"));
        throw std::runtime_error("conversion error in the next field");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ler(caminho), QByteArray("01012015\r\nx  "));
}

TEST(ArquivoSaida, LargeFilesGoOutInBlocksAndTheEmptyResultRuleDeletesTheFile)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/grande.txt");
    {
        ArquivoSaida arquivo(caminho);
        for (int i = 0; i < 20000; ++i) {
            arquivo.campo(284, QStringLiteral("registro"));
            arquivo.fimRegistro();
        }
        EXPECT_GT(QFile(caminho).size(), 0); // blocks already written while records go on
        arquivo.fechar();
    }
    EXPECT_EQ(QFile(caminho).size(), 20000 * 286);

    ArquivoSaida vazio(pasta.path() + QStringLiteral("/vazio.txt"));
    vazio.apagar();
    EXPECT_FALSE(QFile::exists(pasta.path() + QStringLiteral("/vazio.txt")));
}

TEST(ArquivoSaida, AFolderThatIsMissingOrAFileThatCannotBeDeletedIsNamedInTheError)
{
    QTemporaryDir pasta;
    const QString semPasta = pasta.path() + QStringLiteral("/nao/existe/a.txt");
    try {
        ArquivoSaida arquivo(semPasta);
        FAIL() << "created in a missing folder";
    } catch (const platform::EInOutError& erro) {
        EXPECT_TRUE(erro.message().contains(semPasta)) << erro.message().toStdString();
    }

    const QString ocupado = pasta.path() + QStringLiteral("/ocupado.txt");
    ASSERT_TRUE(QDir().mkpath(ocupado + QStringLiteral("/dentro")));
    try {
        ArquivoSaida arquivo(ocupado);
        FAIL() << "an undeletable file was reused";
    } catch (const platform::EInOutError& erro) {
        EXPECT_TRUE(erro.message().contains(ocupado)) << erro.message().toStdString();
    }
    EXPECT_TRUE(QDir(ocupado + QStringLiteral("/dentro")).exists());
}

} // namespace
