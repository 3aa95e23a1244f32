// Standard streams as a launcher may leave them: closed, or standard error a pipe whose reader has
// gone. The real program still starts and shows its window, and a signal still ends it with
// 128 + the signal (its line lost). The toolkit warns on standard error as it starts (without
// XDG_RUNTIME_DIR, as under a launcher without a session), so the first write comes at once.
#include "support/ProgramaReal.h"
#include "support/QtPrinting.h"

#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

constexpr int kLimiteFimMs = 5000;
const QStringList kArgumentos = {QStringLiteral("qz"), QStringLiteral("maria")};

// Run in the program's process before it starts: async-signal-safe only.
void fecharSaidaEErro()
{
    ::close(STDOUT_FILENO);
    ::close(STDERR_FILENO);
}

void fecharEntradaEErro()
{
    ::close(STDIN_FILENO);
    ::close(STDERR_FILENO);
}

void fecharOsTres()
{
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    ::close(STDERR_FILENO);
}

// A log reader that died: every write to standard error finds no reader.
void erroSemLeitor()
{
    int pontas[2];
    if (::pipe(pontas) != 0)
        return;
    ::dup2(pontas[1], STDERR_FILENO);
    ::close(pontas[0]);
    ::close(pontas[1]);
}

class FluxosPadrao : public TesteComTela {
protected:
    void SetUp() override
    {
        TesteComTela::SetUp();
        qunsetenv("XDG_RUNTIME_DIR");
    }
};

TEST_F(FluxosPadrao, FechadosOuSemLeitorNaoEncerramOPrograma)
{
    struct Partida {
        const char* nome;
        void (*antesDeExecutar)();
        std::vector<int> fechados; // found on /dev/null once the program runs
    };
    const Partida partidas[] = {
        {"saída e erro fechados", fecharSaidaEErro, {STDOUT_FILENO, STDERR_FILENO}},
        {"entrada e erro fechados", fecharEntradaEErro, {STDIN_FILENO, STDERR_FILENO}},
        {"os três fechados", fecharOsTres, {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}},
        {"erro num pipe sem leitor", erroSemLeitor, {}},
    };
    InstalacaoPrograma instalacao(anoPequeno());
    for (const Partida& partida : partidas) {
        SCOPED_TRACE(partida.nome);
        ProgramaReal programa(instalacao, kArgumentos, &tela_, QString(), partida.antesDeExecutar);
        ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
        for (const int descritor : partida.fechados)
            EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(programa.pid()).arg(descritor))
                          .symLinkTarget(),
                      QStringLiteral("/dev/null"))
                << "descriptor " << descritor;
        ASSERT_TRUE(programa.rodando()) << programa.relatorio().toStdString();
        programa.enviar(SIGTERM);
        ASSERT_TRUE(programa.esperarFim(kLimiteFimMs)) << "still running after SIGTERM";
        EXPECT_TRUE(programa.terminouNormalmente()) << "killed by a signal instead of ending on it";
        EXPECT_EQ(programa.codigoSaida(), 128 + SIGTERM);
    }
}

} // namespace
