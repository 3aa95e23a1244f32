#pragma once

#include <QString>
#include <sys/types.h>

// The messages for a file of the run that cannot be deleted or created. Most such failures come
// from the folder, not from the file: each message names what the user has to change, and ends
// with the system's own reason.
namespace geracao {

// The system's text for an error number.
QString motivoSistema(int erro);

// Deleting the file at `caminho` (a suite path) failed with `erro`. The text about a file of an
// earlier run that cannot be deleted is kept for a file that really lies there.
QString mensagemFalhaApagar(const QString& caminho, int erro);

// Creating the file at `caminho` failed with `erro`.
QString mensagemFalhaCriar(const QString& caminho, int erro);

// What lies at `caminho` (the type bits of `modo`, `ligacoes` names) when it is not a regular file
// with one name, which the run must neither open nor change; empty for a regular file with one.
QString mensagemNomeOcupado(const QString& caminho, mode_t modo, nlink_t ligacoes);

} // namespace geracao
