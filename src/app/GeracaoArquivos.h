#pragma once

namespace app {

class JanelaGeracao;

// One generation run, the work behind "Gerar Arquivos" (btnGeraArqClick): checks the month and
// the entity, saves the choices in "TAVROPARAM.ini", writes the seven files of the digital
// accounting layout through the per-file frame, and ends with the report's closing lines and the
// closing box. The window is reached only through `janela`.
//
// However the run ends (completed, month or entity refused, stop request, exception) its clean-up
// restores the gauges, the status label and the buttons first. An exception then leaves this
// function unchanged, for the application's default error box; the file being written keeps
// everything written up to then, and its status row stays in state "2".
void GeraArquivos(JanelaGeracao& janela);

} // namespace app
