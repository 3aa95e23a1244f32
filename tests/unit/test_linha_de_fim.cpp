// The line the program ends with on a signal tells what became of the run's files: the ones kept,
// and the incomplete one, deleted or left under its name when it could not be deleted.
#include "app/LinhaDeFimPorSinal.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Each case pairs the facts of a signal with the interrupted run and the exact line
// linhaDeFimPorSinal must produce. That line gives the signal's name, whether a run was under way,
// the kept files in their folder, and what became of the incomplete one.
TEST(LinhaDeFimPorSinal, ContaOQueFoiFeitoDosArquivos)
{
    // Default-made, it stands for no run in progress, and the line then names no files.
    const geracao::GeracaoInterrompida nenhuma;
    const geracao::GeracaoInterrompida geracao{true,
                                               QStringLiteral("/saida/"),
                                               {QStringLiteral("ARQ_A.txt"), QStringLiteral("ARQ_B.txt")},
                                               QStringLiteral("ARQ_C.txt")};
    // A run with no kept files and no incomplete one lists "nenhum" and says nothing of an
    // incomplete file.
    const geracao::GeracaoInterrompida semIncompleto{true, QStringLiteral("/saida/"), {}, {}};
    struct Caso {
        const char* nome;
        // The third field, when set, names the incomplete file left behind, and the line reports
        // it as not deleted. A false second field gives the line asking to check the output folder
        // instead.
        platform::EndFacts fatos;
        geracao::GeracaoInterrompida geracao;
        QString linha;
    };
    const QString inicio = QStringLiteral("TavroPCASP: encerrado pelo sinal ");
    const Caso casos[] = {
        {"sem geração",
         {SIGINT, true, {}},
         nenhuma,
         inicio + QStringLiteral("SIGINT; nenhuma geração em andamento, nenhum arquivo alterado.")},
        {"incompleto apagado",
         {SIGTERM, true, {}},
         geracao,
         inicio + QStringLiteral("SIGTERM durante a geração; arquivos mantidos em \"/saida/\": ARQ_A.txt, "
                                 "ARQ_B.txt; apagado o incompleto ARQ_C.txt.")},
        {"incompleto deixado",
         {SIGHUP, true, "/saida/ARQ_C.txt.parcial"},
         geracao,
         inicio + QStringLiteral("SIGHUP durante a geração; arquivos mantidos em \"/saida/\": ARQ_A.txt, "
                                 "ARQ_B.txt; deixado o incompleto ARQ_C.txt.parcial, que não pôde ser "
                                 "apagado.")},
        {"nenhum arquivo ainda",
         {SIGTERM, true, {}},
         semIncompleto,
         inicio + QStringLiteral("SIGTERM durante a geração; arquivos mantidos em \"/saida/\": nenhum.")},
        {"estado desconhecido",
         {SIGTERM, false, {}},
         nenhuma,
         inicio +
             QStringLiteral("SIGTERM; uma operação de arquivo não respondeu, confira a pasta de saída.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(linhaDeFimPorSinal(caso.fatos, caso.geracao), caso.linha);
    }
}

} // namespace
