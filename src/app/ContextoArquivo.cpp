/*
 * Passes a file step's line total and per-line progress on to the window's part gauge.
 */
#include "app/ContextoArquivo.h"

#include "app/JanelaGeracao.h"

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

} // namespace app
