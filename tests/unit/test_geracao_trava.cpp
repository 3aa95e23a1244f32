// The hold a run keeps on its entity's names in its folder: a second hold of the same entity and
// folder is refused while the first lives, from this process or another; other entities and other
// folders are free; nothing stays behind, and a run killed while holding it holds nothing.
#include "geracao/TravaGeracao.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using geracao::TravaGeracao;

QStringList nomes(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

TEST(TravaGeracao, ASecondHoldOfTheEntityInTheFolderIsRefusedWhileTheFirstLives)
{
    QTemporaryDir pasta;
    QTemporaryDir outraPasta;
    const QString raiz = pasta.path() + QLatin1Char('/');
    {
        TravaGeracao primeira(raiz, QStringLiteral("12"));
        ASSERT_TRUE(primeira.obtida());
        EXPECT_EQ(nomes(pasta.path()), QStringList{QStringLiteral(".ARQ_12.trava")});
        EXPECT_FALSE(TravaGeracao(raiz, QStringLiteral("12")).obtida());
        // A refused hold leaves the first one's file and lock as they were.
        EXPECT_FALSE(TravaGeracao(raiz, QStringLiteral("12")).obtida());

        TravaGeracao outraEntidade(raiz, QStringLiteral("13"));
        EXPECT_TRUE(outraEntidade.obtida());
        TravaGeracao consolidada(raiz, QString());
        EXPECT_TRUE(consolidada.obtida());
        EXPECT_TRUE(TravaGeracao(outraPasta.path() + QLatin1Char('/'), QStringLiteral("12")).obtida());
    }
    EXPECT_EQ(nomes(pasta.path()), QStringList());
    TravaGeracao depois(raiz, QStringLiteral("12"));
    EXPECT_TRUE(depois.obtida());
}

// Two workstations or two windows are two processes; a run killed while it holds the lock leaves
// its file, which holds nothing.
TEST(TravaGeracao, AnotherProcessIsRefusedUntilTheHolderEndsEvenByAKill)
{
    QTemporaryDir pasta;
    const QString raiz = pasta.path() + QLatin1Char('/');
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        TravaGeracao trava(raiz, QStringLiteral("7"));
        const char obtida = trava.obtida() ? '1' : '0';
        (void)!::write(canal[1], &obtida, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(canal[1]);
    char obtida = 0;
    ASSERT_EQ(::read(canal[0], &obtida, 1), 1);
    ::close(canal[0]);
    EXPECT_EQ(obtida, '1');
    EXPECT_FALSE(TravaGeracao(raiz, QStringLiteral("7")).obtida());

    ::kill(filho, SIGKILL);
    ::waitpid(filho, nullptr, 0);
    EXPECT_EQ(nomes(pasta.path()), QStringList{QStringLiteral(".ARQ_7.trava")});
    {
        TravaGeracao depois(raiz, QStringLiteral("7"));
        EXPECT_TRUE(depois.obtida());
    }
    EXPECT_EQ(nomes(pasta.path()), QStringList());
}

TEST(TravaGeracao, ALinkAtTheLockFilesNameIsNotFollowed)
{
    QTemporaryDir pasta;
    QTemporaryDir fora;
    const QString alvo = fora.path() + QStringLiteral("/alheio");
    const QString trava = pasta.path() + QStringLiteral("/.ARQ_1.trava");
    ASSERT_TRUE(QFile::link(alvo, trava));
    try {
        TravaGeracao(pasta.path() + QLatin1Char('/'), QStringLiteral("1"));
        FAIL() << "a lock through a link";
    } catch (const platform::EInOutError& erro) {
        EXPECT_TRUE(erro.message().startsWith(
            QStringLiteral("Há um atalho (link simbólico) com o nome do arquivo \"") + trava +
            QStringLiteral("\"")))
            << erro.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(alvo));
    EXPECT_TRUE(QFileInfo(trava).isSymLink());
}

} // namespace
