// The output file of the run: fields padded as ESPACOS_DIREITA pads them, Windows-1252 with CR LF,
// written under a temporary name and given its final name only when finished; an older file is
// replaced, and a file that is not finished (an exception, a full disk) leaves nothing behind.
#include "geracao/ArquivoSaida.h"
#include "hostdb/funcoes_tce.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Exceptions.h"
#include "support/LimiteDeTamanho.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>

namespace {

using geracao::ArquivoSaida;
using testing_support::LimiteDeTamanho;

// What lies in a folder, names sorted.
QStringList nomes(const QTemporaryDir& pasta)
{
    return QDir(pasta.path())
        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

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
        arquivo.concluir();
    }
    EXPECT_EQ(ler(caminho), esperado + "\r\n");
}

TEST(ArquivoSaida, RecordsGoToATemporaryFileThatTakesTheFinalNameWhenFinished)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    for (const QString& antigo : {caminho, geracao::caminhoParcial(caminho)}) {
        QFile arquivo(antigo);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("conteúdo antigo\r\n");
    }

    ArquivoSaida arquivo(caminho);
    EXPECT_EQ(nomes(pasta), QStringList{QStringLiteral("a.txt.parcial")}); // the old file is gone
    EXPECT_EQ(ler(geracao::caminhoParcial(caminho)), QByteArray());
    arquivo.campo(2, QStringLiteral("ab"));
    arquivo.fimRegistro();
    arquivo.flush();
    EXPECT_EQ(ler(geracao::caminhoParcial(caminho)), QByteArray("ab\r\n"));
    EXPECT_FALSE(QFile::exists(caminho));
    arquivo.campo(1, QStringLiteral("c"));
    arquivo.fimRegistro();
    arquivo.concluir();
    EXPECT_EQ(nomes(pasta), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(ler(caminho), QByteArray("ab\r\nc\r\n"));
}

TEST(ArquivoSaida, AFileThatIsNotFinishedLeavesNothing)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/a.txt");
    try {
        ArquivoSaida arquivo(caminho);
        arquivo.campo(8, QStringLiteral("01012015"));
        arquivo.fimRegistro();
        arquivo.flush();
        arquivo.campo(3, QStringLiteral("x"));
        throw std::runtime_error("conversion error in the next field");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(nomes(pasta), QStringList());
}

TEST(ArquivoSaida, LargeFilesGoOutInBlocksAndEmptyFilesKeepTheirRule)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/grande.txt");
    {
        ArquivoSaida arquivo(caminho);
        for (int i = 0; i < 20000; ++i) {
            arquivo.campo(284, QStringLiteral("registro"));
            arquivo.fimRegistro();
        }
        // blocks already written while records go on
        EXPECT_GT(QFile(geracao::caminhoParcial(caminho)).size(), 0);
        arquivo.concluir();
    }
    EXPECT_EQ(QFile(caminho).size(), 20000 * 286);

    // The empty-result rule leaves no file; a finished file without records is 0 bytes long.
    ArquivoSaida vazio(pasta.path() + QStringLiteral("/vazio.txt"));
    vazio.apagar();
    ArquivoSaida semRegistros(pasta.path() + QStringLiteral("/sem_registros.txt"));
    semRegistros.concluir();
    EXPECT_EQ(nomes(pasta), (QStringList{QStringLiteral("grande.txt"), QStringLiteral("sem_registros.txt")}));
    EXPECT_EQ(QFile(pasta.path() + QStringLiteral("/sem_registros.txt")).size(), 0);
}

TEST(ArquivoSaida, AFolderThatIsMissingOrAFileThatCannotBeDeletedIsNamedInTheError)
{
    QTemporaryDir pasta;
    const QString semPasta = pasta.path() + QStringLiteral("/nao/existe/a.txt");
    try {
        ArquivoSaida arquivo(semPasta);
        FAIL() << "created in a missing folder";
    } catch (const platform::EInOutError& erro) {
        EXPECT_EQ(erro.message(),
                  QStringLiteral("Cannot create file \"%1\": No such file or directory").arg(semPasta));
    }

    // Under the final name and under the temporary one alike.
    const QString ocupado = pasta.path() + QStringLiteral("/ocupado.txt");
    for (const QString& bloqueio : {ocupado, geracao::caminhoParcial(ocupado)}) {
        SCOPED_TRACE(bloqueio.toStdString());
        ASSERT_TRUE(QDir().mkpath(bloqueio + QStringLiteral("/dentro")));
        try {
            ArquivoSaida arquivo(ocupado);
            FAIL() << "an undeletable file was reused";
        } catch (const platform::EInOutError& erro) {
            EXPECT_TRUE(erro.message().startsWith(QStringLiteral("Não foi possível apagar o arquivo \"") +
                                                  bloqueio + QStringLiteral("\" de uma geração anterior (")))
                << erro.message().toStdString();
            EXPECT_FALSE(erro.message().contains(QStringLiteral("Unknown error")));
        }
        EXPECT_TRUE(QDir(bloqueio + QStringLiteral("/dentro")).exists());
        ASSERT_TRUE(QDir(bloqueio).removeRecursively());
    }
}

TEST(ArquivoSaida, AWriteTheSystemRefusesGivesItsReasonAndLeavesNothing)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/cheio.txt");
    // At the block limit (a large file) and at the finish (the last records).
    for (const int registros : {20000, 300}) {
        SCOPED_TRACE(registros);
        LimiteDeTamanho limite(64 * 1024);
        QString mensagem;
        try {
            ArquivoSaida arquivo(caminho);
            for (int i = 0; i < registros; ++i) {
                arquivo.campo(284, QStringLiteral("registro"));
                arquivo.fimRegistro();
            }
            arquivo.concluir();
        } catch (const platform::EInOutError& erro) {
            mensagem = erro.message();
        }
        EXPECT_EQ(mensagem, QStringLiteral("Cannot write file \"%1\": File too large").arg(caminho));
        EXPECT_EQ(nomes(pasta), QStringList());
    }
}

} // namespace
