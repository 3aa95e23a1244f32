/*
 * Paces the window while rows are written, and carries the per-file steps a file step relies on.
 * iniciarLinhas sets the gauge and restarts the row count and clock before a loop, avancarLinha
 * ties the gauge, the end check and that pacing together per row, and reportarProblema marks the
 * file's status.
 */
#include "geracao/ContextoArquivo.h"

#include "geracao/JanelaGeracao.h"
#include "geracao/StatusRelatorio.h"
#include "platform/db/BackgroundQueryWait.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/EndSignal.h"

namespace geracao {

void RitmoJanela::reiniciar()
{
    linhas_ = 0;
    // The first interval is measured from the start of the rows.
    ultima_ = std::chrono::steady_clock::now();
}

bool RitmoJanela::intervaloPassou()
{
    const auto agora = std::chrono::steady_clock::now();
    if (agora - ultima_ < kIntervalo)
        return false;
    ultima_ = agora;
    return true;
}

void ContextoArquivo::abrir(platform::db::ClientDataSet& dados)
{
    platform::db::BackgroundQueryWait espera;
    dados.open(espera);
}

void ContextoArquivo::iniciarLinhas(int total)
{
    maximoParte = total;
    janela.definirGaugeParte(total, 0);
    ritmo.reiniciar();
}

void ContextoArquivo::avancarLinha()
{
    janela.avancarGaugeParte();
    // The end check runs on every row, before any repaint.
    platform::abortIfEndRequested();
    if (ritmo.linhaPassou()) {
        janela.repintar();
        janela.processarMensagensSemEntrada();
    }
}

void ContextoArquivo::reportarProblema(const QString& problema, const QString& solucao)
{
    status.ESCREVE_ERRO(problema, QStringLiteral("P"));
    status.ESCREVE_ERRO(solucao, QStringLiteral("S"));
    // Later rows cannot set the code back to "1".
    codigoStatus = QStringLiteral("0");
}

} // namespace geracao
