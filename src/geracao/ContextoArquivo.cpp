#include "geracao/ContextoArquivo.h"

#include "geracao/JanelaGeracao.h"
#include "geracao/StatusRelatorio.h"

namespace app {

void ContextoArquivo::iniciarLinhas(int total)
{
    maximoParte = total;
    janela.definirGaugeParte(total, 0);
}

void ContextoArquivo::avancarLinha()
{
    janela.avancarGaugeParte();
}

void ContextoArquivo::reportarProblema(const QString& problema, const QString& solucao)
{
    status.ESCREVE_ERRO(problema, QStringLiteral("P"));
    status.ESCREVE_ERRO(solucao, QStringLiteral("S"));
    codigoStatus = QStringLiteral("0");
}

} // namespace app
