#pragma once

#include <QString>
#include <QStringList>

namespace geracao {

class JanelaGeracao;

// One generation run, the work behind "Gerar Arquivos" (btnGeraArqClick): checks the month and
// the entity, saves the choices in "TAVROPARAM.ini", writes the seven files of the digital
// accounting layout through the per-file frame, and ends with the report's closing lines and the
// closing box. The window is reached only through `janela`.
//
// What the user chose (month, entity, folder, period) is taken once at the start and holds for
// every file; the boxes that hold those choices are disabled until the run ends. Each file is
// written under a temporary name and takes its final name only once finished; the seven names a
// run writes are cleared of an earlier run's files before the first one begins. Before anything is
// written, the run takes the lock of its entity's names in the folder (TravaGeracao.h): when
// another run holds it, a box says so and nothing changes. Each finished file is on the disk
// before its rename, and the folder's names are synced after the deletions and before the
// closing box.
//
// However the run ends (completed, month or entity refused, stop request, exception) its clean-up
// restores the gauges, the status label, the buttons and the boxes first. An exception then leaves
// this function unchanged, for the application's default error box; the file being written is
// deleted, the finished ones stay, and the status row of the file stays in state "2".
// An end signal stops the run between files (and, through the rows' own check, at the next row)
// with EAbort, which ends it like any exception but without a box.
void GeraArquivos(JanelaGeracao& janela);

// The run under way, or the last one that was under way when an end signal came: what the line
// the program ends with tells of its files. Read only by the end line (platform::EndNotice), which
// is called with the end state's lock held.
struct GeracaoInterrompida {
    bool houve = false;     // false when no run was under way
    QString pasta;          // the folder it wrote to
    QStringList concluidos; // the files it finished, in order
    QString descartado;     // the file it was writing and discarded, empty when none
};
GeracaoInterrompida geracaoInterrompidaPorSinal();

} // namespace geracao
