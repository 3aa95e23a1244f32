#pragma once

#include <QByteArray>

namespace geracao {

// Defined in geracao/ArquivoSaida.cpp, null in the program: called between the deletion of a stale
// temporary file and the creation of the new one, with its host path, so that a test can put
// there what another account sharing the folder could.
extern void (*ganchoAntesDeCriarParcial)(const QByteArray& parcial);

} // namespace geracao
