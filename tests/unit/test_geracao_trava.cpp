// The hold a run keeps on its entity's names in its folder: a second hold of the same entity and
// folder is refused while the first lives, from this process or another; other entities and other
// folders are free; nothing stays behind, and a run killed while holding it holds nothing. A name
// that is not a lock file this run may use is refused and left as it was; a lock file of another
// account is named as such; two runs never hold the lock at once, even while rivals remove it; a
// lock file is open to every account from the moment it has its name; a name that never settles
// ends in a box.
#include "geracao/TravaGeracao.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ForcedEnd.h"
#include "support/ContaComum.h"
#include "support/GanchoTravaGeracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Every end of a run removes its lock file, and only its own: when someone removed the file while
// the run held it and a newer run made another one at the name, that one stays. The run's own end,
// a forced end and exit() (the display lost) each end a child process.
TEST(TravaGeracao, EveryEndRemovesItsOwnLockFileAndNeverANewerRunsOne)
{
    enum class Fim { DaPropriaGeracao, Forcado, SaidaDoPrograma };
    for (const Fim fim : {Fim::DaPropriaGeracao, Fim::Forcado, Fim::SaidaDoPrograma}) {
        for (const bool outraNoLugar : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "end " << int(fim) << ", another file at the name " << outraNoLugar);
            QTemporaryDir pasta;
            const QString raiz = pasta.path() + QLatin1Char('/');
            const QByteArray nome = QFile::encodeName(raiz + QStringLiteral(".ARQ_3.trava"));
            const pid_t filho = ::fork();
            if (filho == 0) {
                auto* trava = new TravaGeracao(raiz, QStringLiteral("3"));
                if (!trava->obtida())
                    ::_exit(90);
                if (outraNoLugar) {
                    // Removed by someone tidying, and made again by a newer run.
                    ::unlink(nome.constData());
                    const int outra = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                    if (outra < 0 || ::write(outra, "outra", 5) != 5)
                        ::_exit(91);
                    ::close(outra);
                }
                switch (fim) {
                case Fim::DaPropriaGeracao:
                    delete trava;
                    ::_exit(0);
                case Fim::Forcado:
                    platform::forceEnd(SIGTERM);
                case Fim::SaidaDoPrograma:
                    std::exit(1);
                }
            }
            int estado = 0;
            ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
            const int esperado = fim == Fim::DaPropriaGeracao ? 0 : fim == Fim::Forcado ? 128 + SIGTERM : 1;
            ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == esperado) << "status " << estado;
            if (outraNoLugar) {
                QFile outra(QFile::decodeName(nome));
                ASSERT_TRUE(outra.open(QIODevice::ReadOnly));
                EXPECT_EQ(outra.readAll(), QByteArray("outra"));
            } else {
                EXPECT_EQ(nomes(pasta.path()), QStringList());
            }
        }
    }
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

struct stat estado(const QString& caminho)
{
    struct stat entrada {};
    if (::lstat(QFile::encodeName(caminho).constData(), &entrada) != 0)
        ADD_FAILURE() << "nothing at " << caminho.toStdString();
    return entrada;
}

QByteArray conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

bool criarSocket(const QString& caminho)
{
    const int descritor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray nome = QFile::encodeName(caminho);
    std::strncpy(endereco.sun_path, nome.constData(), sizeof endereco.sun_path - 1);
    const bool criado = ::bind(descritor, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
    ::close(descritor);
    return criado;
}

// Whatever someone put at the lock file's name is told apart and left exactly as it was: a second
// name of a private file elsewhere keeps that file private, and no FIFO is ever waited on.
TEST(TravaGeracao, ANameThatIsNotARegularFileWithOneNameIsRefusedAndLeftAsItWas)
{
    QTemporaryDir fora;
    const QString privado = fora.path() + QStringLiteral("/privado");
    {
        QFile arquivo(privado);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("segredo");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(privado).constData(), 0600), 0);

    const struct {
        const char* nome;
        std::function<bool(const QString&)> plantar;
        QString inicio; // %1: the lock file's path
    } casos[] = {
        {"hard link",
         [&](const QString& trava) {
             return ::link(QFile::encodeName(privado).constData(), QFile::encodeName(trava).constData()) == 0;
         },
         QStringLiteral(
             "Há uma ligação física (hard link) com o nome do arquivo \"%1\": o mesmo arquivo tem 2 "
             "nomes, e pode ser um arquivo de outro lugar que a geração não deve alterar. Apague "
             "esse nome, o que não apaga o arquivo com os outros nomes, e gere os arquivos "
             "novamente.")},
        {"FIFO",
         [](const QString& trava) { return ::mkfifo(QFile::encodeName(trava).constData(), 0600) == 0; },
         QStringLiteral("Há um pipe nomeado (FIFO) com o nome do arquivo \"%1\". Apague esse pipe e gere os "
                        "arquivos novamente.")},
        {"socket", criarSocket,
         QStringLiteral("Há um socket com o nome do arquivo \"%1\". Apague esse socket e gere os arquivos "
                        "novamente.")},
        {"directory", [](const QString& trava) { return QDir().mkdir(trava); },
         QStringLiteral("Há uma pasta com o nome do arquivo \"%1\" (")},
        {"dangling symbolic link",
         [&](const QString& trava) { return QFile::link(fora.path() + QStringLiteral("/nada"), trava); },
         QStringLiteral("Há um atalho (link simbólico) com o nome do arquivo \"%1\" (")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        const QString trava = pasta.path() + QStringLiteral("/.ARQ_3.trava");
        ASSERT_TRUE(caso.plantar(trava));
        const struct stat antes = estado(trava);
        try {
            TravaGeracao(pasta.path() + QLatin1Char('/'), QStringLiteral("3"));
            ADD_FAILURE() << "the lock was taken";
        } catch (const platform::EInOutError& erro) {
            EXPECT_TRUE(erro.message().startsWith(caso.inicio.arg(trava))) << erro.message().toStdString();
        }
        const struct stat depois = estado(trava);
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        EXPECT_EQ(depois.st_mode, antes.st_mode);
        EXPECT_EQ(depois.st_nlink, antes.st_nlink);
        EXPECT_EQ(nomes(pasta.path()), QStringList{QStringLiteral(".ARQ_3.trava")});
    }
    EXPECT_EQ(estado(privado).st_mode & 07777, 0600u);
    EXPECT_EQ(conteudo(privado), QByteArray("segredo"));
}

// A file the run creates is open to every account whatever the umask, so that a run killed while
// it holds the lock does not stop other accounts; a lock file already there keeps its mode.
TEST(TravaGeracao, OnlyALockFileTheRunCreatesIsMadeOpenToEveryAccount)
{
    QTemporaryDir pasta;
    const QString raiz = pasta.path() + QLatin1Char('/');
    const mode_t mascara = ::umask(077);
    {
        TravaGeracao criada(raiz, QStringLiteral("4"));
        ASSERT_TRUE(criada.obtida());
        EXPECT_EQ(estado(raiz + QStringLiteral(".ARQ_4.trava")).st_mode & 07777, 0666u);
    }
    ::umask(mascara);

    const QString deixada = raiz + QStringLiteral(".ARQ_5.trava");
    {
        QFile arquivo(deixada);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(deixada).constData(), 0640), 0);
    TravaGeracao aberta(raiz, QStringLiteral("5"));
    ASSERT_TRUE(aberta.obtida());
    EXPECT_EQ(estado(deixada).st_mode & 07777, 0640u);
    EXPECT_FALSE(TravaGeracao(raiz, QStringLiteral("5")).obtida());
}

// Runs as an ordinary account in a child process, as a user of a shared folder would: `acao`
// returns what the child reports to the parent.
QString comoContaComum(const std::function<QString()>& acao)
{
    int canal[2];
    if (::pipe(canal) != 0)
        return QStringLiteral("no pipe");
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(canal[0]);
        QString resposta;
        if (!testing_support::tornarContaComum())
            resposta = QStringLiteral("cannot become the ordinary account");
        else
            try {
                resposta = acao();
            } catch (...) {
                resposta = QStringLiteral("an unexpected exception");
            }
        const QByteArray bytes = resposta.toUtf8();
        (void)!::write(canal[1], bytes.constData(), bytes.size());
        ::_exit(0);
    }
    ::close(canal[1]);
    QByteArray lido;
    char bloco[512];
    ssize_t n;
    while ((n = ::read(canal[0], bloco, sizeof bloco)) > 0)
        lido.append(bloco, n);
    ::close(canal[0]);
    ::waitpid(filho, nullptr, 0);
    return QString::fromUtf8(lido);
}

QString mensagemDaTrava(const QString& raiz, const QString& empresa)
{
    try {
        TravaGeracao trava(raiz, empresa);
        return trava.obtida() ? QStringLiteral("obtida") : QStringLiteral("recusada");
    } catch (const platform::EInOutError& erro) {
        return erro.message();
    }
}

// A lock file another account left, only its owner may write, in a folder every account may
// write: the box names the file and its owner, not the folder; a lock file another account left
// open to all is used and removed as usual.
TEST(TravaGeracao, ALockFileOfAnotherAccountIsNamedAsSuch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a lock file of another account can only be planted by root";
    QTemporaryDir pasta;
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0777), 0);
    const QString raiz = pasta.path() + QLatin1Char('/');
    const QString fechada = raiz + QStringLiteral(".ARQ_6.trava");
    const QString aberta = raiz + QStringLiteral(".ARQ_.trava");
    for (const auto& [caminho, modo] : {std::pair{fechada, 0644}, std::pair{aberta, 0666}}) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), mode_t(modo)), 0);
    }

    EXPECT_EQ(
        comoContaComum([&] { return mensagemDaTrava(raiz, QStringLiteral("6")); }),
        QStringLiteral("O arquivo de reserva da entidade \"6\", \"%1\", existe e pertence a outra conta "
                       "(\"root\"), e esta conta não pode abri-lo (%2). Peça a essa conta ou ao "
                       "administrador que apague esse arquivo, ou escolha outra pasta.")
            .arg(fechada, QString::fromLocal8Bit(std::strerror(EACCES))));
    EXPECT_EQ(estado(fechada).st_mode & 07777, 0644u);
    EXPECT_EQ(estado(fechada).st_uid, 0u);

    EXPECT_EQ(comoContaComum([&] { return mensagemDaTrava(raiz, QString()); }), QStringLiteral("obtida"));
    EXPECT_EQ(nomes(pasta.path()), QStringList{QStringLiteral(".ARQ_6.trava")});
}

// The account's own lock file, made read-only, is named as the file this account cannot open; a
// folder the account cannot write and that holds no lock file is still named as the cause.
TEST(TravaGeracao, AnOrdinaryAccountKeptOutOfItsOwnLockFileOrOfTheFolderIsToldWhich)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an ordinary account's folders are made here by root";
    QTemporaryDir pasta;
    QTemporaryDir fechada;
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(fechada.path()).constData(), 0755), 0);
    const QString raiz = pasta.path() + QLatin1Char('/');
    const QString trava = raiz + QStringLiteral(".ARQ_7.trava");
    const QString negado = QString::fromLocal8Bit(std::strerror(EACCES));

    EXPECT_EQ(
        comoContaComum([&] {
            const int descritor = ::open(QFile::encodeName(trava).constData(), O_CREAT | O_WRONLY, 0444);
            if (descritor < 0)
                return QStringLiteral("cannot plant the read-only lock file");
            ::close(descritor);
            return mensagemDaTrava(raiz, QStringLiteral("7"));
        }),
        QStringLiteral("O arquivo de reserva da entidade \"7\", \"%1\", existe, mas esta conta não pode "
                       "abri-lo para gravação (%2). Permita a gravação nesse arquivo ou apague-o, e gere "
                       "os arquivos novamente.")
            .arg(trava, negado));
    EXPECT_EQ(estado(trava).st_mode & 07777, 0444u);

    const QString raizFechada = fechada.path() + QLatin1Char('/');
    EXPECT_EQ(
        comoContaComum([&] { return mensagemDaTrava(raizFechada, QStringLiteral("7")); }),
        QStringLiteral("Não é possível gravar na pasta \"%1\" (%2). Escolha uma pasta em que os arquivos "
                       "possam ser gravados.")
            .arg(raizFechada, negado));
}

// A run that opens the lock file just before its holder removes it locks a file without a name;
// it must see that and start over, or it would run beside whoever creates the next file. Rival
// processes take and release the lock as fast as they can, counting the moments two of them held
// it.
TEST(TravaGeracao, RivalsTakingAndReleasingTheLockNeverHoldItTogether)
{
    QTemporaryDir pasta;
    const QString raiz = pasta.path() + QLatin1Char('/');
    struct Contagem {
        std::atomic<int> detentores;
        std::atomic<int> duplos;
        std::atomic<int> obtidas;
        std::atomic<int> recusadas;
    };
    static_assert(std::atomic<int>::is_always_lock_free);
    void* memoria =
        ::mmap(nullptr, sizeof(Contagem), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memoria, MAP_FAILED);
    Contagem* contagem = new (memoria) Contagem{};

    constexpr int kRivais = 6;
    constexpr int kVoltas = 3000;
    pid_t rivais[kRivais];
    for (pid_t& rival : rivais) {
        rival = ::fork();
        ASSERT_GE(rival, 0);
        if (rival != 0)
            continue;
        try {
            for (int volta = 0; volta < kVoltas; ++volta) {
                TravaGeracao trava(raiz, QStringLiteral("8"));
                if (!trava.obtida()) {
                    ++contagem->recusadas;
                    continue;
                }
                ++contagem->obtidas;
                if (++contagem->detentores > 1)
                    ++contagem->duplos;
                ::sched_yield(); // a hold that lasts past a rival's turn
                --contagem->detentores;
            }
        } catch (const platform::Exception& erro) {
            std::fprintf(stderr, "%s\n", erro.message().toLocal8Bit().constData());
            ::_exit(1);
        }
        ::_exit(0);
    }
    for (const pid_t rival : rivais) {
        int estadoFilho = 0;
        ASSERT_EQ(::waitpid(rival, &estadoFilho, 0), rival);
        EXPECT_TRUE(WIFEXITED(estadoFilho) && WEXITSTATUS(estadoFilho) == 0);
    }
    EXPECT_EQ(contagem->duplos.load(), 0);
    EXPECT_GT(contagem->obtidas.load(), 0);
    EXPECT_GT(contagem->recusadas.load(), 0);
    EXPECT_EQ(nomes(pasta.path()), QStringList());
    ::munmap(memoria, sizeof(Contagem));
}

// Root and the ordinary account take one entity's lock in a folder both may write, as fast as they
// can and under the usual umask, while the name is watched. A lock file that showed at its name
// before it was open to every account would be refused to the other account as its leftover, and
// the box would tell the user to delete a live lock.
TEST(TravaGeracao, TwoAccountsTakingTheLockAtOnceAlwaysFindItOpenToThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second account takes the lock only when the tests run as root";
    QTemporaryDir pasta;
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0777), 0);
    const QString raiz = pasta.path() + QLatin1Char('/');
    const QByteArray trava = QFile::encodeName(raiz + QStringLiteral(".ARQ_9.trava"));
    struct Contagem {
        std::atomic<int> obtidas;
        std::atomic<int> erros;
    };
    void* memoria =
        ::mmap(nullptr, sizeof(Contagem), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memoria, MAP_FAILED);
    Contagem* contagem = new (memoria) Contagem{};

    constexpr int kPorConta = 3;
    constexpr int kVoltas = 2000;
    std::vector<pid_t> rivais;
    for (int rival = 0; rival < 2 * kPorConta; ++rival) {
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho != 0) {
            rivais.push_back(filho);
            continue;
        }
        ::umask(022);
        if (rival % 2 == 1 && !testing_support::tornarContaComum())
            ::_exit(2);
        for (int volta = 0; volta < kVoltas; ++volta) {
            try {
                TravaGeracao tomada(raiz, QStringLiteral("9"));
                if (tomada.obtida())
                    ++contagem->obtidas;
            } catch (const platform::Exception& erro) {
                if (contagem->erros++ == 0)
                    std::fprintf(stderr, "%s\n", erro.message().toLocal8Bit().constData());
            }
        }
        ::_exit(0);
    }

    // Every look at the name while the rivals run: the file there is open to every account.
    int vistas = 0;
    int fechadas = 0;
    mode_t modoFechado = 0;
    std::vector<int> estados(rivais.size(), -1);
    for (std::size_t terminados = 0; terminados < rivais.size();) {
        struct stat entrada {};
        if (::lstat(trava.constData(), &entrada) == 0) {
            ++vistas;
            if ((entrada.st_mode & 07777) != 0666) {
                ++fechadas;
                modoFechado = entrada.st_mode & 07777;
            }
        }
        for (std::size_t i = 0; i < rivais.size(); ++i) {
            int estadoFilho = 0;
            if (estados[i] == -1 && ::waitpid(rivais[i], &estadoFilho, WNOHANG) == rivais[i]) {
                estados[i] = estadoFilho;
                ++terminados;
            }
        }
    }
    for (const int estadoFilho : estados)
        EXPECT_TRUE(WIFEXITED(estadoFilho) && WEXITSTATUS(estadoFilho) == 0);
    EXPECT_EQ(contagem->erros.load(), 0);
    EXPECT_EQ(fechadas, 0) << "the lock file showed with mode " << std::oct << modoFechado;
    EXPECT_GT(contagem->obtidas.load(), 0);
    EXPECT_GT(vistas, 0);
    EXPECT_EQ(nomes(pasta.path()), QStringList());
    ::munmap(memoria, sizeof(Contagem));
}

// A name that changes under every attempt (a file system that never settles, a program that keeps
// removing the file) ends in a box after a bounded number of attempts, not in a window that never
// answers again.
TEST(TravaGeracao, ANameThatNeverSettlesEndsInABox)
{
    QTemporaryDir pasta;
    const QString raiz = pasta.path() + QLatin1Char('/');
    static int removidas;
    removidas = 0;
    // Far past any bound, so that a retry without one ends too, holding the lock.
    geracao::ganchoDepoisDeTravar = [](const QByteArray& trava) {
        if (++removidas <= 100000)
            ::unlink(trava.constData());
    };
    try {
        TravaGeracao trava(raiz, QStringLiteral("10"));
        ADD_FAILURE() << "the lock was taken after " << removidas << " removals";
    } catch (const platform::EInOutError& erro) {
        EXPECT_EQ(
            erro.message(),
            QStringLiteral("Não foi possível reservar os arquivos da geração em \"%1.ARQ_10.trava\": o "
                           "arquivo de reserva foi apagado ou trocado a cada uma das %2 tentativas de "
                           "usá-lo. Feche o programa que apaga ou cria arquivos nessa pasta, ou escolha "
                           "outra pasta, e gere os arquivos novamente.")
                .arg(raiz)
                .arg(removidas));
    }
    geracao::ganchoDepoisDeTravar = nullptr;
    EXPECT_LT(removidas, 1000);
    EXPECT_EQ(nomes(pasta.path()), QStringList());
}

} // namespace
