#pragma once

#include <QString>

namespace geracao {

class JanelaGeracao;

// The run's problem flag and problem count, one each per process: cleared when a run starts, set
// by ESCREVE_ERRO, read when the run ends.
extern bool TemErro;
extern int QtdErros;

// The report's fixed lines, 67 characters each.
namespace linhas_relatorio {
extern const QString CABECALHO;
extern const QString BANNER_PROBLEMA;
extern const QString BANNER_SOLUCAO;
extern const QString FIM_BLOCO;
extern const QString REGUA;
// "FORAM ENCONTRADOS <n> ERROS NA GERACAO DOS ARQUIVOS"
QString contagem(int quantidade);
} // namespace linhas_relatorio

// The number of lines of a text file: each line end counts one line, and text after the last one
// counts one more. EInOutError when the file cannot be opened or read.
int CONTA_LINHAS(const QString& caminho);

// The "Tamanho" column: bytes / 1024 rounded to two decimals (a half away from zero), trailing
// zeros and a bare decimal separator dropped, with the process's decimal separator, then " Kb".
QString TEXTO_TAMANHO(qint64 bytes);

// The status list and the report text of one run, written through the window.
class StatusRelatorio {
public:
    explicit StatusRelatorio(JanelaGeracao& janela) : janela_(janela) {}

    // Clears TemErro, QtdErros and the report text.
    void iniciar();
    void escreverCabecalho();
    void escreverFechamento();

    // The folder the run writes to (empty, or ending with its separator): where the completion of
    // a row finds its file.
    void definirPasta(const QString& pasta) { pasta_ = pasta; }

    // Code "2" adds the file's row (and lets waiting window messages through); "3" marks it as
    // nothing found; any other code completes it from the file in the run's folder, which must have
    // everything written to it on disk by then.
    void ESCREVE_ESTATUS(const QString& nome, const QString& codigo);

    // Kind "P" adds a problem, "S" its solution; every call sets TemErro.
    void ESCREVE_ERRO(const QString& texto, const QString& tipo);

private:
    JanelaGeracao& janela_;
    QString pasta_;
    int ilst_ = -1; // the row of the file being generated
};

} // namespace geracao
