// The end of the program on a signal, in a child process each (a forced end leaves the process):
// it never waits long on a standard error that nobody reads, it writes its line once whichever
// paths race to write it, and the line names an incomplete file that could not be deleted.
#include "platform/rtl/EndSignal.h"
#include "platform/rtl/ForcedEnd.h"
#include "support/ContaComum.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kSemConta = 77; // the child could not become an ordinary account

// A pipe whose read end the test holds and reads only when it says so.
class Cano {
public:
    Cano()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            ler_ = fds[0];
            escrever_ = fds[1];
        }
    }
    ~Cano()
    {
        fecharEscrita();
        if (ler_ >= 0)
            ::close(ler_);
    }
    Cano(const Cano&) = delete;
    Cano& operator=(const Cano&) = delete;

    int escrita() const { return escrever_; }
    void fecharEscrita()
    {
        if (escrever_ >= 0)
            ::close(escrever_);
        escrever_ = -1;
    }
    // Fills it to the last byte, as a reader that stalled leaves it. The write end stays blocking:
    // the flag that lets the filling stop is taken off again.
    // How many bytes it took.
    std::size_t encher()
    {
        const int flags = ::fcntl(escrever_, F_GETFL);
        ::fcntl(escrever_, F_SETFL, flags | O_NONBLOCK);
        const std::vector<char> bloco(65536, 'x');
        std::size_t cheio = 0;
        for (ssize_t n; (n = ::write(escrever_, bloco.data(), bloco.size())) > 0;)
            cheio += std::size_t(n);
        while (::write(escrever_, "x", 1) == 1)
            ++cheio;
        ::fcntl(escrever_, F_SETFL, flags);
        return cheio;
    }
    // Reads and drops `bytes` bytes, as a reader that comes back takes what waited for it.
    void descartar(std::size_t bytes)
    {
        char bloco[4096];
        while (bytes > 0) {
            const ssize_t n = ::read(ler_, bloco, std::min(bytes, sizeof bloco));
            if (n <= 0 && !(n < 0 && errno == EINTR))
                return;
            bytes -= std::size_t(std::max<ssize_t>(n, 0));
        }
    }
    // All that was written, once every writer has closed its end.
    QByteArray lerTudo()
    {
        QByteArray lido;
        char bytes[4096];
        for (ssize_t n; (n = ::read(ler_, bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR);)
            if (n > 0)
                lido.append(bytes, n);
        return lido;
    }

private:
    int ler_ = -1;
    int escrever_ = -1;
};

// `corpo` run in a child process whose standard error is `erro`; killed if still running when the
// test is over.
class Filho {
public:
    Filho(int erro, const std::function<void()>& corpo)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(erro, STDERR_FILENO);
            corpo();
            ::_exit(99);
        }
        pidfd_ = int(::syscall(SYS_pidfd_open, pid_, 0));
    }
    ~Filho()
    {
        if (!status_ && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (pidfd_ >= 0)
            ::close(pidfd_);
    }
    Filho(const Filho&) = delete;
    Filho& operator=(const Filho&) = delete;

    // Waits at most `limiteMs` for its end; its wait status.
    std::optional<int> esperarFim(int limiteMs)
    {
        pollfd fim = {pidfd_, POLLIN, 0};
        int status = 0;
        if (pid_ > 0 && pidfd_ >= 0 && ::poll(&fim, 1, limiteMs) == 1 && ::waitpid(pid_, &status, 0) == pid_)
            status_ = status;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
};

std::optional<int> codigoSaida(std::optional<int> status)
{
    if (!status || !WIFEXITED(*status))
        return std::nullopt;
    return WEXITSTATUS(*status);
}

void prepararFim(const platform::EndNotice& linha)
{
    platform::setEndNotice(linha);
    platform::raiseEndSignal(SIGTERM);
}

// The file being written, created and made known as the run does both.
void comecarArquivo(const QByteArray& parcial)
{
    platform::changeEndState([&](platform::EndStateChange& fim) {
        ::close(::open(parcial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        fim.setFileBeingWritten(parcial);
    });
}

// The system call a thread of this process waits in, with its first argument; none while it runs
// or once it is gone.
std::optional<std::pair<long, unsigned long long>> chamadaEmEspera(const QString& tarefa)
{
    QFile chamada(QStringLiteral("/proc/self/task/%1/syscall").arg(tarefa));
    if (!chamada.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> campos = chamada.readAll().simplified().split(' ');
    bool numero = false;
    bool argumento = false;
    const long qual = campos.value(0).toLong(&numero);
    const unsigned long long primeiro = campos.value(1).mid(2).toULongLong(&argumento, 16);
    if (!numero || !argumento)
        return std::nullopt;
    return std::pair(qual, primeiro);
}

// A write to standard error waits for room in it.
bool escritaNaSaidaDeErroParada()
{
    const QStringList tarefas =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(tarefas.begin(), tarefas.end(), [](const QString& tarefa) {
        return chamadaEmEspera(tarefa) == std::pair(long(SYS_write), (unsigned long long)(STDERR_FILENO));
    });
}

// The thread `tarefa` sleeps on a lock or a condition.
bool threadEsperando(pid_t tarefa)
{
    const auto chamada = chamadaEmEspera(QString::number(tarefa));
    return chamada && chamada->first == SYS_futex;
}

// Looks at `condicao` every millisecond, for ten seconds at most.
bool esperarAte(const std::function<bool()>& condicao)
{
    for (int espera = 0; espera < 10000; ++espera) {
        if (condicao())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The two ways the program ends on a signal.
struct CaminhoDoFim {
    const char* nome;
    bool forcado;
};
constexpr CaminhoDoFim kCaminhosDoFim[] = {{"forçado", true}, {"do próprio programa", false}};

QString linhaSimples(const platform::EndFacts&)
{
    return QStringLiteral("TavroPCASP: fim");
}

// Standard error is a pipe nobody reads, already full: the forced end and the program's own end
// both end the process in time with the signal's status, and the forced end deletes the file being
// written. A write that waited for room would never return.
TEST(FimDoPrograma, NaoEsperaPorUmaSaidaDeErroCheia)
{
    for (const CaminhoDoFim& caso : kCaminhosDoFim) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        const QByteArray parcial = QFile::encodeName(pasta.filePath(QStringLiteral("ARQ.txt.parcial")));
        Cano erro;
        erro.encher();
        Filho filho(erro.escrita(), [&] {
            prepararFim(linhaSimples);
            if (!caso.forcado)
                ::_exit(platform::endStatus(0));
            comecarArquivo(parcial);
            platform::forceEnd(SIGTERM);
        });
        EXPECT_EQ(codigoSaida(filho.esperarFim(3000)), 128 + SIGTERM);
        EXPECT_FALSE(QFile::exists(QFile::decodeName(parcial)));
    }
}

// The program's own end in several threads at once and a forced end, racing or one after the
// other: one line, whoever writes it, and the process still ends with the signal's status. Rounds,
// for the moments to fall differently.
TEST(FimDoPrograma, UmaSoLinhaQuandoVariosCaminhosAEscrevem)
{
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        const bool emSeguida = rodada % 2 == 0;
        Cano erro;
        Filho filho(erro.escrita(), [emSeguida] {
            prepararFim(linhaSimples);
            std::atomic<bool> largar{false};
            std::vector<std::thread> caminhos;
            for (int i = 0; i < 4; ++i)
                caminhos.emplace_back([&largar] {
                    while (!largar)
                        std::this_thread::yield();
                    platform::endStatus(0);
                });
            largar = true;
            if (emSeguida)
                for (std::thread& caminho : caminhos)
                    caminho.join();
            platform::forceEnd(SIGTERM);
        });
        erro.fecharEscrita();
        EXPECT_EQ(codigoSaida(filho.esperarFim(3000)), 128 + SIGTERM);
        EXPECT_EQ(erro.lerTudo(), QByteArray("TavroPCASP: fim\n"));
    }
}

// The forced end cannot get the end state's lock (a thread holds it across a file operation that
// takes longer than the forced end waits), so it claims the line without it, and its write waits
// for room in standard error. The thread that held the lock then ends the program itself: it must
// wait for that write too, and the line reaches a reader that comes back within the half second.
TEST(FimDoPrograma, UmaLinhaReclamadaSemATravaEEsperadaPorTodos)
{
    Cano erro;
    const std::size_t cheio = erro.encher();
    Filho filho(erro.escrita(), [&] {
        prepararFim(linhaSimples);
        std::atomic<bool> segurando{false};
        std::atomic<pid_t> fimProprio{0};
        std::thread dono([&] {
            fimProprio = ::gettid();
            platform::changeEndState([&](platform::EndStateChange&) {
                segurando = true;
                esperarAte(escritaNaSaidaDeErroParada); // the forced end gave up on the lock
            });
            ::_exit(platform::endStatus(0));
        });
        // Once the program's own end waits, the reader comes back and takes what filled the pipe.
        std::thread leitor([&] {
            if (esperarAte([&] { return escritaNaSaidaDeErroParada() && threadEsperando(fimProprio); }))
                erro.descartar(cheio);
        });
        esperarAte([&] { return segurando.load(); });
        platform::forceEnd(SIGTERM);
    });
    erro.fecharEscrita();
    EXPECT_EQ(codigoSaida(filho.esperarFim(5000)), 128 + SIGTERM);
    const QByteArray lido = erro.lerTudo();
    const auto depoisDoEnchimento = std::find_if(lido.begin(), lido.end(), [](char c) { return c != 'x'; });
    EXPECT_EQ(QByteArray(depoisDoEnchimento, lido.end() - depoisDoEnchimento),
              QByteArray("TavroPCASP: fim\n"));
}

// The incomplete file cannot be deleted (its folder is read-only to the account): the line is told
// so, with its name, whether the run's own unwinding or the forced end tried.
TEST(FimDoPrograma, OArquivoQueNaoPodeSerApagadoENomeado)
{
    for (const CaminhoDoFim& caso : kCaminhosDoFim) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        const QByteArray local = QFile::encodeName(pasta.path());
        const QByteArray parcial = local + "/ARQ.txt.parcial";
        // As root the folder's mode stops nothing: the child runs as an ordinary account.
        const bool comoRoot = ::geteuid() == 0;
        if (comoRoot) {
            ASSERT_EQ(::chown(local.constData(), testing_support::kContaComum, testing_support::kContaComum),
                      0);
        }
        Cano erro;
        Filho filho(erro.escrita(), [&] {
            if (comoRoot && !testing_support::tornarContaComum())
                ::_exit(kSemConta);
            prepararFim([](const platform::EndFacts& fatos) {
                return QStringLiteral("deixado: ") + QFile::decodeName(fatos.fileLeft);
            });
            comecarArquivo(parcial);
            ::chmod(local.constData(), 0555);
            if (caso.forcado)
                platform::forceEnd(SIGTERM);
            platform::changeEndState([&](platform::EndStateChange& fim) { fim.deleteFile(parcial); });
            ::_exit(platform::endStatus(0));
        });
        erro.fecharEscrita();
        const std::optional<int> codigo = codigoSaida(filho.esperarFim(3000));
        ::chmod(local.constData(), 0755);
        if (codigo == kSemConta) {
            GTEST_SKIP() << "the test runs as root and cannot become the account 65534";
        }
        EXPECT_EQ(codigo, 128 + SIGTERM);
        EXPECT_EQ(erro.lerTudo(), QByteArray("deixado: " + parcial + "\n"));
        EXPECT_TRUE(QFile::exists(QFile::decodeName(parcial)));
    }
}

} // namespace

namespace {

// exit() that nobody planned (the toolkit's, when the display goes away) ends the program as the
// end signal taken before it asked, with its line and status, the file being written deleted; an
// exit() after the status was decided keeps that status and writes no line.
TEST(FimDoPrograma, UmaSaidaInesperadaDepoisDoSinalTerminaComoOSinalPediu)
{
    struct Caso {
        const char* nome;
        bool statusDecididoAntes;
        int codigoEsperado;
        QByteArray linhaEsperada;
    };
    const Caso casos[] = {
        {"sinal antes da saída", false, 128 + SIGHUP, "TavroPCASP: fim\n"},
        {"sinal depois do status decidido", true, 1, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        const QByteArray parcial = QFile::encodeName(pasta.path()) + "/ARQ.txt.parcial";
        Cano erro;
        Filho filho(erro.escrita(), [&] {
            platform::setEndNotice(linhaSimples);
            comecarArquivo(parcial);
            if (caso.statusDecididoAntes && platform::endStatus(0) != 0)
                ::_exit(90);
            platform::raiseEndSignal(SIGHUP);
            std::exit(1);
        });
        erro.fecharEscrita();
        EXPECT_EQ(codigoSaida(filho.esperarFim(5000)), caso.codigoEsperado);
        EXPECT_EQ(erro.lerTudo(), caso.linhaEsperada);
        EXPECT_FALSE(QFile::exists(QFile::decodeName(parcial)));
    }
}

} // namespace
