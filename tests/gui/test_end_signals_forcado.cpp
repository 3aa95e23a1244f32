// An end signal ends the real program within 5 s also where nothing of its own can run: a database
// server that no longer answers (mid-query, or before the program has a window), a burst of
// signals during the teardown, a signal while the database engine loads and puts handlers of its
// own in place. The first signal names the line and the status, however many follow.
#include "support/JanelaGeracaoTeste.h"
#include "support/PreCarga.h"
#include "support/ProgramaReal.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace testing_support;

namespace {

constexpr int kLimiteFimMs = 5000;
const QStringList kArgumentos = {QStringLiteral("qz"), QStringLiteral("maria")};
const QString kDuranteAGeracao = QStringLiteral(" durante a geração;");
const QString kSemGeracao = QStringLiteral("; nenhuma geração em andamento");

// The end that the first signal asked for: within 5 s, its status, one line that names it and
// goes on with `seguimento` (whether a run was under way).
void esperarFimPeloSinal(ProgramaReal& programa, int sinal, const QString& nome, const QString& seguimento,
                         QString* linha = nullptr)
{
    ASSERT_TRUE(programa.esperarFim(kLimiteFimMs))
        << "still running " << kLimiteFimMs << " ms after the signal";
    EXPECT_TRUE(programa.terminouNormalmente()) << "killed by a signal instead of ending on it";
    EXPECT_EQ(programa.codigoSaida(), 128 + sinal);
    const QStringList linhas = programa.linhasErro();
    ASSERT_EQ(linhas.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("TavroPCASP: encerrado pelo sinal ") + nome + seguimento))
        << linhas[0].toStdString();
    if (linha)
        *linha = linhas[0];
}

// A mask of signals from a /proc status file ("SigBlk", "ShdPnd", ...); none when the file is gone
// (its thread or process has ended).
std::optional<unsigned long long> mascaraDeSinais(const QString& arquivoStatus, const QByteArray& campo)
{
    QFile status(arquivoStatus);
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(campo + ':'))
            return linha.mid(campo.size() + 1).trimmed().toULongLong(nullptr, 16);
    return std::nullopt;
}

// The threads of a process that do not block all three end signals.
QStringList threadsQueNaoBloqueiam(qint64 pid)
{
    constexpr unsigned long long kFim =
        (1ULL << (SIGTERM - 1)) | (1ULL << (SIGINT - 1)) | (1ULL << (SIGHUP - 1));
    QStringList livres;
    const QString tarefas = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tarefa : QDir(tarefas).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto bloqueados =
            mascaraDeSinais(tarefas + QLatin1Char('/') + tarefa + QStringLiteral("/status"), "SigBlk");
        if (bloqueados && (*bloqueados & kFim) != kFim)
            livres << tarefa;
    }
    return livres;
}

// Whether a signal sent to the process waits to be taken.
bool sinalPendente(qint64 pid, int sinal)
{
    return mascaraDeSinais(QStringLiteral("/proc/%1/status").arg(pid), "ShdPnd").value_or(0) &
           (1ULL << (sinal - 1));
}

// The sockets a process holds open, by inode.
QSet<QByteArray> socketsDoProcesso(qint64 pid)
{
    QSet<QByteArray> inodes;
    const QString descritores = QStringLiteral("/proc/%1/fd/").arg(pid);
    for (const QString& descritor : QDir(descritores).entryList(QDir::AllEntries | QDir::System)) {
        char alvo[64] = {};
        const QByteArray caminho = QFile::encodeName(descritores + descritor);
        const ssize_t tamanho = ::readlink(caminho.constData(), alvo, sizeof alvo - 1);
        const QByteArray texto(alvo, tamanho > 0 ? tamanho : 0);
        if (texto.startsWith("socket:["))
            inodes << texto.mid(8, texto.size() - 9);
    }
    return inodes;
}

// A request of the program lies unread at the server on `porta` (stopped): the program waits for
// its answer. Seen in the system's table of TCP connections, where the server's end of a
// connection counts the bytes it has not read.
bool pedidoSemResposta(qint64 pid, int porta)
{
    struct Conexao {
        int local;
        int remota;
        qulonglong naoLidos;
        QByteArray inode;
    };
    QFile tabela(QStringLiteral("/proc/net/tcp"));
    if (!tabela.open(QIODevice::ReadOnly))
        return false;
    std::vector<Conexao> conexoes;
    for (const QByteArray& linha : tabela.readAll().split('\n').mid(1)) {
        const QList<QByteArray> campos = linha.simplified().split(' ');
        if (campos.size() < 10)
            continue;
        conexoes.push_back({campos[1].split(':').value(1).toInt(nullptr, 16),
                            campos[2].split(':').value(1).toInt(nullptr, 16),
                            campos[4].split(':').value(1).toULongLong(nullptr, 16), campos[9]});
    }
    const QSet<QByteArray> sockets = socketsDoProcesso(pid);
    QSet<int> portasDoPrograma;
    for (const Conexao& conexao : conexoes)
        if (conexao.remota == porta && sockets.contains(conexao.inode))
            portasDoPrograma << conexao.local;
    for (const Conexao& conexao : conexoes)
        if (conexao.local == porta && portasDoPrograma.contains(conexao.remota) && conexao.naoLidos > 0)
            return true;
    return false;
}

bool esperarPedidoSemResposta(const ProgramaReal& programa, int porta)
{
    for (int espera = 0; espera < 20000 && programa.rodando(); ++espera) {
        if (pedidoSemResposta(programa.pid(), porta))
            return true;
        QThread::usleep(500);
    }
    return false;
}

// Waits until the watcher has taken `sinal` (it no longer waits to be taken) with the program
// still running.
bool esperarSinalTomado(const ProgramaReal& programa, int sinal)
{
    for (int espera = 0; espera < 20000 && programa.rodando(); ++espera) {
        if (!sinalPendente(programa.pid(), sinal))
            return true;
        QThread::usleep(100);
    }
    return false;
}

// A standard error that nobody reads (a log reader that stalled): a FIFO whose read end the test
// holds and reads only to empty it, and which it fills when asked. The program opens its own
// end, blocking; the test's own ends do not block it.
class SaidaDeErroParada {
public:
    explicit SaidaDeErroParada(const QString& caminho) : caminho_(caminho)
    {
        const QByteArray local = QFile::encodeName(caminho);
        if (::mkfifo(local.constData(), 0600) == 0) {
            ler_ = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            escrever_ = ::open(local.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        }
    }
    ~SaidaDeErroParada()
    {
        for (const int descritor : {ler_, escrever_})
            if (descritor >= 0)
                ::close(descritor);
    }
    SaidaDeErroParada(const SaidaDeErroParada&) = delete;
    SaidaDeErroParada& operator=(const SaidaDeErroParada&) = delete;

    bool pronta() const { return ler_ >= 0 && escrever_ >= 0; }
    const QString& caminho() const { return caminho_; }

    // What the program wrote so far is dropped, and the pipe filled to its last byte: a write to
    // it from now on waits for room that never comes.
    void encher()
    {
        std::vector<char> bloco(65536, 'x');
        while (::read(ler_, bloco.data(), bloco.size()) > 0) {
        }
        while (::write(escrever_, bloco.data(), bloco.size()) > 0) {
        }
        while (::write(escrever_, "x", 1) == 1) {
        }
    }

private:
    QString caminho_;
    int ler_ = -1;
    int escrever_ = -1;
};

// Waits until the program has loaded the database client, which puts signal handlers of its own
// in place while it and the engine start and attach.
bool esperarMotorCarregado(const ProgramaReal& programa)
{
    QFile mapas(QStringLiteral("/proc/%1/maps").arg(programa.pid()));
    for (int espera = 0; espera < 20000 && programa.rodando(); ++espera) {
        if (mapas.open(QIODevice::ReadOnly)) {
            if (mapas.readAll().contains("libfbclient.so"))
                return true;
            mapas.close();
        }
        QThread::usleep(250);
    }
    return false;
}

// Every file in the output folder, the hidden ones (the run's lock file) included.
QStringList todosOsArquivos(const InstalacaoPrograma& instalacao)
{
    return QDir(instalacao.pastaSaida()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The program started with its output folder on a network share that stops answering
// (support/preload/PartilhaParada.cpp) for the calls named by `chamadas` on the files whose names
// end with ".parcial"; each call that stops is told in the file `aviso`. The share's variables are
// in the test's own environment only while the program starts, which takes them from there.
std::unique_ptr<ProgramaReal> iniciarSobrePartilhaParada(InstalacaoPrograma& instalacao,
                                                         const TelaVirtual& tela, const QByteArray& chamadas,
                                                         const QString& aviso)
{
    const std::pair<const char*, QByteArray> variaveis[] = {
        {"LD_PRELOAD", testing_support::bibliotecasPreCarregadas(TAVRO_PARTILHA_PARADA)},
        {"PARTILHA_PARADA_SUFIXO", ".parcial"},
        {"PARTILHA_PARADA_CHAMADAS", chamadas},
        {"PARTILHA_PARADA_AVISO", QFile::encodeName(aviso)},
    };
    struct Ambiente {
        explicit Ambiente(const decltype(variaveis)& lista) : lista_(lista)
        {
            for (const auto& [nome, valor] : lista_)
                qputenv(nome, valor);
        }
        ~Ambiente()
        {
            for (const auto& variavel : lista_)
                qunsetenv(variavel.first);
        }
        const decltype(variaveis)& lista_;
    } const ambiente(variaveis);
    return std::make_unique<ProgramaReal>(instalacao, kArgumentos, &tela);
}

// Waits until the share has stopped `chamada` on `arquivo` (a name in the output folder).
bool esperarPartilhaParada(const QString& aviso, const ProgramaReal& programa, const QByteArray& chamada,
                           const QString& arquivo)
{
    const QByteArray esperada = chamada + ' ';
    const QByteArray nome = '/' + QFile::encodeName(arquivo);
    QFile avisos(aviso);
    for (int espera = 0; espera < 3000 && programa.rodando(); ++espera) {
        if (avisos.open(QIODevice::ReadOnly)) {
            for (const QByteArray& linha : avisos.readAll().split('\n'))
                if (linha.startsWith(esperada) && linha.endsWith(nome))
                    return true;
            avisos.close();
        }
        QThread::msleep(10);
    }
    return false;
}

class SinaisDeFimForcado : public TesteComTela {};

// The server stops answering (SIGSTOP) before the run's first query: the run waits for it, and
// a signal (and a second one once the first is taken) still ends the program in time, deleting
// the file it had begun.
TEST_F(SinaisDeFimForcado, ServidorQueNaoRespondeNoMeioDaConsulta)
{
    InstalacaoPrograma instalacao(anoPequeno(), true);
    ProgramaReal programa(instalacao, kArgumentos, &tela_);
    ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
    instalacao.servidor()->suspend();
    programa.gerarMarco();
    ASSERT_TRUE(programa.esperarArquivo(kCentroCusto + QStringLiteral(".parcial")));
    ASSERT_TRUE(esperarPedidoSemResposta(programa, instalacao.servidor()->port()))
        << "the run never asked the stopped server";
    programa.enviar(SIGTERM);
    ASSERT_TRUE(esperarSinalTomado(programa, SIGTERM)) << programa.relatorio().toStdString();
    programa.enviar(SIGTERM);
    QString linha;
    esperarFimPeloSinal(programa, SIGTERM, QStringLiteral("SIGTERM"), QString(), &linha);
    instalacao.servidor()->resume();
    EXPECT_EQ(linha, QStringLiteral("TavroPCASP: encerrado pelo sinal SIGTERM durante a geração; arquivos "
                                    "mantidos em \"%1\": nenhum; apagado o incompleto %2.")
                         .arg(instalacao.pastaSaida(), kCentroCusto));
    EXPECT_EQ(instalacao.arquivosNaPasta(), QStringList());
}

// Standard error is a pipe that nobody reads and that is full, and the server stopped while the
// run's query waits on it: the signal still ends the program in time with its status, deleting the
// file it had begun. Its line is lost, never waited for.
TEST_F(SinaisDeFimForcado, SaidaDeErroCheiaEServidorQueNaoResponde)
{
    InstalacaoPrograma instalacao(anoPequeno(), true);
    SaidaDeErroParada erro(instalacao.suite().root() + QStringLiteral("/erro.fifo"));
    ASSERT_TRUE(erro.pronta());
    ProgramaReal programa(instalacao, kArgumentos, &tela_, erro.caminho());
    ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
    instalacao.servidor()->suspend();
    programa.gerarMarco();
    ASSERT_TRUE(programa.esperarArquivo(kCentroCusto + QStringLiteral(".parcial")));
    ASSERT_TRUE(esperarPedidoSemResposta(programa, instalacao.servidor()->port()))
        << "the run never asked the stopped server";
    erro.encher();
    programa.enviar(SIGTERM);
    const bool terminou = programa.esperarFim(kLimiteFimMs);
    instalacao.servidor()->resume();
    ASSERT_TRUE(terminou) << "still running " << kLimiteFimMs << " ms after the signal";
    EXPECT_TRUE(programa.terminouNormalmente()) << "killed by a signal instead of ending on it";
    EXPECT_EQ(programa.codigoSaida(), 128 + SIGTERM);
    EXPECT_EQ(instalacao.arquivosNaPasta(), QStringList());
}

// The server stopped answering before the program started: its window thread waits inside the
// database client, before any window or event loop.
TEST_F(SinaisDeFimForcado, ServidorQueNaoRespondeNaPartida)
{
    InstalacaoPrograma instalacao(anoPequeno(), true);
    instalacao.servidor()->suspend();
    ProgramaReal programa(instalacao, kArgumentos);
    ASSERT_TRUE(esperarPedidoSemResposta(programa, instalacao.servidor()->port()))
        << "the program never asked the stopped server";
    programa.enviar(SIGTERM);
    QString linha;
    esperarFimPeloSinal(programa, SIGTERM, QStringLiteral("SIGTERM"), QString(), &linha);
    instalacao.servidor()->resume();
    EXPECT_EQ(linha, QStringLiteral("TavroPCASP: encerrado pelo sinal SIGTERM; nenhuma geração em andamento, "
                                    "nenhum arquivo alterado."));
}

// Sixty signals with no gap, mid-run: the first one decides the line and the status, and the
// rest disturb neither the run's stop nor the teardown.
TEST_F(SinaisDeFimForcado, RajadaDeSinaisNoMeioDaGeracao)
{
    struct Rajada {
        const char* nome;
        int primeiro;
        QString nomePrimeiro;
        std::vector<int> demais;
    };
    const Rajada rajadas[] = {
        {"SIGTERM", SIGTERM, QStringLiteral("SIGTERM"), {SIGTERM}},
        {"SIGINT e depois misturados", SIGINT, QStringLiteral("SIGINT"), {SIGTERM, SIGHUP, SIGINT}},
        {"SIGHUP e depois misturados", SIGHUP, QStringLiteral("SIGHUP"), {SIGINT, SIGTERM, SIGHUP}},
    };
    InstalacaoPrograma instalacao(anoComMarcoLongo());
    for (const Rajada& rajada : rajadas) {
        SCOPED_TRACE(rajada.nome);
        ProgramaReal programa(instalacao, kArgumentos, &tela_);
        ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
        programa.gerarMarco();
        ASSERT_TRUE(programa.esperarArquivo(kLancAuxiliar + QStringLiteral(".parcial")));
        // Signals pending together carry no order: the burst follows once the first is taken.
        programa.enviar(rajada.primeiro);
        esperarSinalTomado(programa, rajada.primeiro);
        for (int i = 1; i < 60; ++i)
            programa.enviar(rajada.demais[std::size_t(i) % rajada.demais.size()]);
        esperarFimPeloSinal(programa, rajada.primeiro, rajada.nomePrimeiro, kDuranteAGeracao);
        for (const QString& nome : instalacao.arquivosNaPasta())
            EXPECT_FALSE(nome.endsWith(QStringLiteral(".parcial"))) << nome.toStdString();
    }
}

// A signal at any moment of the start-up, the engine's loading and first attach included, ends
// the program: none is lost to a handler the engine puts in place.
TEST_F(SinaisDeFimForcado, SinalDuranteAPartidaDoMotorNaoSePerde)
{
    InstalacaoPrograma instalacao(anoPequeno());
    for (int atrasoMs = 0; atrasoMs <= 60; atrasoMs += 3) {
        SCOPED_TRACE(atrasoMs);
        ProgramaReal programa(instalacao, kArgumentos);
        ASSERT_TRUE(esperarMotorCarregado(programa));
        QThread::msleep(atrasoMs);
        programa.enviar(SIGTERM);
        esperarFimPeloSinal(programa, SIGTERM, QStringLiteral("SIGTERM"), kSemGeracao);
    }
}

// Once the engine runs, every thread of the program, the engine's own included, leaves the end
// signals to the program's watcher.
TEST_F(SinaisDeFimForcado, TodasAsThreadsDeixamOsSinaisAoPrograma)
{
    InstalacaoPrograma instalacao(anoPequeno());
    ProgramaReal programa(instalacao, kArgumentos, &tela_);
    ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
    EXPECT_EQ(threadsQueNaoBloqueiam(programa.pid()), QStringList());
    programa.enviar(SIGTERM);
    esperarFimPeloSinal(programa, SIGTERM, QStringLiteral("SIGTERM"), kSemGeracao);
}

// The output folder's share stops answering while the run syncs its first file: the sync never
// returns, nor would the file's deletion. The signal still ends the program in time with its status;
// the line names the file as left, and the run's lock file is gone all the same.
TEST_F(SinaisDeFimForcado, PartilhaQueParaDeResponder)
{
    InstalacaoPrograma instalacao(anoPequeno());
    const QString aviso = instalacao.suite().root() + QStringLiteral("/partilha-parada");
    const QString parcial = kCentroCusto + QStringLiteral(".parcial");
    const std::unique_ptr<ProgramaReal> programa =
        iniciarSobrePartilhaParada(instalacao, tela_, "sync,unlink", aviso);
    ASSERT_TRUE(programa->esperarJanelaPrincipal()) << programa->relatorio().toStdString();
    programa->gerarMarco();
    ASSERT_TRUE(esperarPartilhaParada(aviso, *programa, "fdatasync", parcial))
        << "the run never synced its first file; " << programa->relatorio().toStdString();
    programa->enviar(SIGTERM);
    QString linha;
    esperarFimPeloSinal(*programa, SIGTERM, QStringLiteral("SIGTERM"), kDuranteAGeracao, &linha);
    EXPECT_EQ(linha, QStringLiteral("TavroPCASP: encerrado pelo sinal SIGTERM durante a geração; arquivos "
                                    "mantidos em \"%1\": nenhum; deixado o incompleto %2, que não pôde ser "
                                    "apagado.")
                         .arg(instalacao.pastaSaida(), parcial));
    EXPECT_EQ(todosOsArquivos(instalacao), QStringList{parcial});
}

// The share stops deleting while a run writes: the signal unwinds the run, whose own deletion of
// the file it was writing never returns. The run gives it half a second, then ends with the line
// that names the file as left, and still removes its lock file (which the share deletes).
TEST_F(SinaisDeFimForcado, PartilhaQueNaoApagaMaisNoMeioDaGeracao)
{
    InstalacaoPrograma instalacao(anoComMarcoLongo());
    const QString aviso = instalacao.suite().root() + QStringLiteral("/partilha-parada");
    const QString parcial = kLancAuxiliar + QStringLiteral(".parcial");
    const std::unique_ptr<ProgramaReal> programa =
        iniciarSobrePartilhaParada(instalacao, tela_, "unlink", aviso);
    ASSERT_TRUE(programa->esperarJanelaPrincipal()) << programa->relatorio().toStdString();
    programa->gerarMarco();
    ASSERT_TRUE(programa->esperarArquivo(parcial));
    programa->enviar(SIGTERM);
    QString linha;
    esperarFimPeloSinal(*programa, SIGTERM, QStringLiteral("SIGTERM"), kDuranteAGeracao, &linha);
    EXPECT_TRUE(
        linha.endsWith(QStringLiteral("; deixado o incompleto %1, que não pôde ser apagado.").arg(parcial)))
        << linha.toStdString();
    const QStringList arquivos = todosOsArquivos(instalacao);
    EXPECT_TRUE(arquivos.contains(parcial)) << arquivos.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(arquivos.contains(QStringLiteral(".ARQ_.trava")))
        << arquivos.join(QLatin1Char(' ')).toStdString();
}

} // namespace

namespace {

// Another client destroys the main window (a window manager's "close", xdotool windowclose): as
// with the close box, the program ends, a run under way first finishing its files and its box.
TEST_F(SinaisDeFimForcado, JanelaDestruidaPorFora)
{
    {
        SCOPED_TRACE("parado");
        InstalacaoPrograma instalacao(anoPequeno());
        ProgramaReal programa(instalacao, kArgumentos, &tela_);
        ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
        tela_.xdotool({QStringLiteral("windowclose"), programa.janelaPrincipal()});
        ASSERT_TRUE(programa.esperarFim(kLimiteFimMs)) << "still running after its window was destroyed";
        EXPECT_TRUE(programa.terminouNormalmente());
        EXPECT_EQ(programa.codigoSaida(), 0);
    }
    {
        SCOPED_TRACE("no meio da geração");
        InstalacaoPrograma instalacao(anoComMarcoLongo());
        ProgramaReal programa(instalacao, kArgumentos, &tela_);
        ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
        programa.gerarMarco();
        ASSERT_TRUE(programa.esperarArquivo(kLancAuxiliar + QStringLiteral(".parcial")));
        tela_.xdotool({QStringLiteral("windowclose"), programa.janelaPrincipal()});
        const QString caixa = programa.esperarJanela(QStringLiteral("^Atenção$"));
        ASSERT_FALSE(caixa.isEmpty()) << "the run's closing box never came";
        EXPECT_EQ(instalacao.arquivosNaPasta().size(), 7)
            << instalacao.arquivosNaPasta().join(QLatin1Char(' ')).toStdString();
        tela_.xdotool({QStringLiteral("key"), QStringLiteral("--window"), caixa, QStringLiteral("Return")});
        ASSERT_TRUE(programa.esperarFim(kLimiteFimMs)) << "still running after the run's box";
        EXPECT_EQ(programa.codigoSaida(), 0);
    }
}

// The display goes away in the middle of a run: the toolkit ends the program at once, and the
// file it was writing and the run's lock file go with it. On a share that no longer deletes, the
// end does not wait for it: the file being written is left.
TEST_F(SinaisDeFimForcado, TelaPerdidaNoMeioDaGeracao)
{
    const QString parcial = kLancAuxiliar + QStringLiteral(".parcial");
    for (const bool partilhaParada : {false, true}) {
        SCOPED_TRACE(partilhaParada ? "partilha que não apaga" : "partilha que responde");
        TelaVirtual tela;
        ASSERT_TRUE(tela.pronta());
        InstalacaoPrograma instalacao(anoComMarcoLongo());
        const QString aviso = instalacao.suite().root() + QStringLiteral("/partilha-parada");
        const std::unique_ptr<ProgramaReal> programa =
            partilhaParada ? iniciarSobrePartilhaParada(instalacao, tela, "unlink", aviso)
                           : std::make_unique<ProgramaReal>(instalacao, kArgumentos, &tela);
        ASSERT_TRUE(programa->esperarJanelaPrincipal()) << programa->relatorio().toStdString();
        programa->gerarMarco();
        ASSERT_TRUE(programa->esperarArquivo(parcial));
        tela.encerrar();
        ASSERT_TRUE(programa->esperarFim(kLimiteFimMs)) << "still running without its display";
        const QStringList esperados =
            partilhaParada ? QStringList{parcial, kCentroCusto} : QStringList{kCentroCusto};
        EXPECT_EQ(todosOsArquivos(instalacao), esperados);
    }
}

} // namespace
