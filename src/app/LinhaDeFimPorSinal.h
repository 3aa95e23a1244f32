#pragma once

#include "geracao/GeracaoArquivos.h"
#include "platform/rtl/ForcedEnd.h"

#include <QString>

// The one line that tells whoever sent the end signal what became of the output files: the run
// that was under way (`geracao`, read only when `fatos.stateKnown`), the files it kept and the
// incomplete one, deleted or, when it could not be, left under its name.
QString linhaDeFimPorSinal(const platform::EndFacts& fatos, const geracao::GeracaoInterrompida& geracao);
