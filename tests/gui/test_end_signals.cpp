// SIGTERM, SIGINT and SIGHUP end the real program cleanly in every state: idle, with a box or a
// modal window open, and in the middle of a run. Each case starts build/bin/TavroPCASP in a suite
// installation of its own, on an Xvfb display, clicks as a user would, and waits (at most 5 s) for
// it to end after the signal: the exit status is 128 + the signal, one line on standard error
// names the signal and the files kept, and the output folder holds only finished files.
#include "support/JanelaGeracaoTeste.h"
#include "support/ProgramaReal.h"
#include "support/QtPrinting.h"
#include "support/SinaisPadrao.h"

#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testing_support;

namespace {

constexpr int kLimiteFimMs = 5000;

struct Sinal {
    int numero;
    const char* nome;
};
const Sinal kSinais[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

const QStringList kArquivos = {kCentroCusto,   kLancAuxiliar, kLancGeral,    kSaldoGeral,
                               kSaldoAuxiliar, kPlanoGeral,   kPlanoAuxiliar};
const QStringList kArgumentos = {QStringLiteral("qz"), QStringLiteral("maria")};

class SinaisDeFim : public TesteComTela {
protected:
    // A run of March under way: the cost-centre file finished, the auxiliary journal being written.
    void gerarAteODiarioAuxiliar(ProgramaReal& programa, const InstalacaoPrograma& instalacao)
    {
        ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
        programa.gerarMarco();
        ASSERT_TRUE(programa.esperarArquivo(kArquivos[0]));
        ASSERT_TRUE(programa.esperarArquivo(kArquivos[1] + QStringLiteral(".parcial")));
        ASSERT_TRUE(programa.rodando());
        ASSERT_FALSE(QFileInfo::exists(instalacao.pastaSaida() + kArquivos[1]));
    }
};

// The program ended by the signal as it should: in time, with 128 + the signal, and one line
// naming the signal.
void esperarFimPeloSinal(ProgramaReal& programa, const Sinal& sinal, QString* linha = nullptr)
{
    ASSERT_TRUE(programa.esperarFim(kLimiteFimMs))
        << "still running " << kLimiteFimMs << " ms after " << sinal.nome;
    EXPECT_TRUE(programa.terminouNormalmente()) << "killed by the signal instead of ending on it";
    EXPECT_EQ(programa.codigoSaida(), 128 + sinal.numero);
    const QStringList linhas = programa.linhasErro();
    ASSERT_EQ(linhas.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        linhas[0].startsWith(QStringLiteral("TavroPCASP: encerrado pelo sinal ") + QLatin1String(sinal.nome)))
        << linhas[0].toStdString();
    if (linha)
        *linha = linhas[0];
}

TEST_F(SinaisDeFim, ProgramaParadoOuComJanelaModalTerminaComOStatusDoSinal)
{
    struct Estado {
        const char* nome;
        QStringList argumentos;
        QString janela; // the title of the window that must be up when the signal comes
    };
    const Estado estados[] = {
        {"janela principal parada", kArgumentos, QStringLiteral("^Gerador de Arquivos")},
        // The launch-token box stays open: nobody answers it.
        {"caixa do token aberta",
         {QStringLiteral("xx"), QStringLiteral("maria")},
         QStringLiteral("^Atenção$")},
        // The package-information window, modal before the main window appears.
        {"janela de pacotes aberta",
         {QStringLiteral("qz"), QStringLiteral("plomaz")},
         QStringLiteral("^Package Information$")},
    };
    for (const Estado& estado : estados) {
        for (const Sinal& sinal : kSinais) {
            SCOPED_TRACE(std::string(estado.nome) + ", " + sinal.nome);
            InstalacaoPrograma instalacao(anoPequeno());
            ProgramaReal programa(instalacao, estado.argumentos, &tela_);
            ASSERT_FALSE(programa.esperarJanela(estado.janela).isEmpty()) << "the window never came up";
            ASSERT_TRUE(programa.rodando());
            programa.enviar(sinal.numero);
            QString linha;
            esperarFimPeloSinal(programa, sinal, &linha);
            EXPECT_TRUE(
                linha.endsWith(QStringLiteral("nenhuma geração em andamento, nenhum arquivo alterado.")))
                << linha.toStdString();
            EXPECT_EQ(instalacao.arquivosNaPasta(), QStringList());
        }
    }
}

// Stopped while it writes the auxiliary journal file: the program stops at the next row (or
// cancels the query), deletes that file and keeps the finished cost-centre file.
TEST_F(SinaisDeFim, ProgramaNoMeioDeUmaGeracaoGuardaSoOsArquivosTerminados)
{
    for (const Sinal& sinal : kSinais) {
        SCOPED_TRACE(sinal.nome);
        InstalacaoPrograma instalacao(anoComMarcoLongo());
        ProgramaReal programa(instalacao, kArgumentos, &tela_);
        gerarAteODiarioAuxiliar(programa, instalacao);
        programa.enviar(sinal.numero);
        QString linha;
        esperarFimPeloSinal(programa, sinal, &linha);

        EXPECT_EQ(instalacao.arquivosNaPasta(), QStringList{kArquivos[0]});
        EXPECT_EQ(linha,
                  QStringLiteral("TavroPCASP: encerrado pelo sinal %1 durante a geração; arquivos mantidos "
                                 "em \"%2\": %3; apagado o incompleto %4.")
                      .arg(QLatin1String(sinal.nome), instalacao.pastaSaida(), kArquivos[0], kArquivos[1]));
    }
}

// A signal that comes while the program shuts down after "Sair" (its database let go, the rest of
// its teardown under way), at moments spread over what is left of it: whenever the exit status
// says that a signal ended the program, its one line is there; a signal too late to change the
// status leaves no line.
TEST_F(SinaisDeFim, SinalDuranteOEncerramentoDepoisDeSair)
{
    InstalacaoPrograma instalacao(anoPequeno());
    int comOSinal = 0;
    for (int atrasoUs = 0; atrasoUs < 3000; atrasoUs += 200) {
        SCOPED_TRACE(atrasoUs);
        ProgramaReal programa(instalacao, kArgumentos, &tela_);
        ASSERT_TRUE(programa.esperarJanelaPrincipal()) << programa.relatorio().toStdString();
        programa.clicarSair();
        if (programa.esperarBancoFechado()) {
            QThread::usleep(atrasoUs); // the moment is what varies, not a wait for a state
            programa.enviar(SIGTERM);
        }
        ASSERT_TRUE(programa.esperarFim(kLimiteFimMs)) << "still running after Sair";
        EXPECT_TRUE(programa.terminouNormalmente());
        const QStringList linhas = programa.linhasErro();
        if (programa.codigoSaida() == 128 + SIGTERM) {
            ++comOSinal;
            ASSERT_EQ(linhas.size(), 1) << programa.relatorio().toStdString();
            EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("TavroPCASP: encerrado pelo sinal SIGTERM;")))
                << linhas[0].toStdString();
        } else {
            EXPECT_EQ(programa.codigoSaida(), 0);
            EXPECT_EQ(linhas, QStringList());
        }
    }
    // Most runs take the signal in time (the teardown lasts milliseconds); none would mean that the
    // test no longer reaches the teardown with its signal, and has checked nothing.
    EXPECT_GT(comOSinal, 0) << "the signal came after the end in all 15 runs";
}

// SIGKILL cannot be caught: what the program was writing stays under its temporary name, never as
// a cut file under a final name, and the next run clears it before it writes anything.
TEST_F(SinaisDeFim, ProgramaMortoNoMeioDeUmaGeracaoNaoDeixaArquivoCortadoComNomeFinal)
{
    InstalacaoPrograma instalacao(anoComMarcoLongo());
    const QByteArray parcial =
        QFile::encodeName(instalacao.pastaSaida() + kArquivos[1] + QStringLiteral(".parcial"));
    {
        ProgramaReal programa(instalacao, kArgumentos, &tela_);
        gerarAteODiarioAuxiliar(programa, instalacao);
        programa.enviar(SIGKILL);
        ASSERT_TRUE(programa.esperarFim(kLimiteFimMs));
        EXPECT_FALSE(programa.terminouNormalmente());
        EXPECT_EQ(instalacao.arquivosNaPasta(),
                  (QStringList{kArquivos[1] + QStringLiteral(".parcial"), kArquivos[0]}));
    }
    // Dated in the past, the file left behind is told apart from the next run's own of that name.
    const timespec passado[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, parcial.constData(), passado, 0), 0);
    const auto restaODeixado = [&parcial, &passado] {
        struct stat info = {};
        return ::stat(parcial.constData(), &info) == 0 && info.st_mtim.tv_sec == passado[0].tv_sec;
    };

    ProgramaReal seguinte(instalacao, kArgumentos, &tela_);
    ASSERT_TRUE(seguinte.esperarJanelaPrincipal()) << seguinte.relatorio().toStdString();
    seguinte.gerarMarco();
    for (int espera = 0; espera < 600 && restaODeixado() && seguinte.rodando(); ++espera)
        QThread::msleep(50);
    EXPECT_FALSE(restaODeixado()) << "the killed run's temporary file is still there";
}

} // namespace
