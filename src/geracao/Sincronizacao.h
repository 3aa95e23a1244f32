#pragma once

#include <QString>
#include <chrono>

// Waiting for the disk: a finished file's data before its rename, the folder's names after the
// renames. The time spent here is summed for the benchmark, which must show what the syncs cost.
namespace geracao {

// fdatasync of an open file: 0, or the system's error number.
int sincronizarDados(int descritor);

// The folder of the run's files (a suite path; empty: the working directory) written out with
// its entries. EInOutError naming the folder with the system's reason.
void sincronizarPasta(const QString& pasta);

// All the time this process has spent in the two calls above.
std::chrono::nanoseconds tempoSincronizando();

} // namespace geracao
