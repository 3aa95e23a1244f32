#pragma once

#include "geracao/ArquivoSaida.h"
#include "geracao/CamposRegistro.h"
#include "hostdb/funcoes_tce.h"

#include <QDate>
#include <QString>
#include <chrono>
#include <cstddef>

namespace platform::db {
class ClientDataSet;
}

namespace geracao {

class JanelaGeracao;
class StatusRelatorio;

// When the window is due to repaint and to answer what waits for it while rows are written: at
// most once per interval, the clock read only every few rows so that a row costs a count.
class RitmoJanela {
public:
    static constexpr std::chrono::milliseconds kIntervalo{50};
    static constexpr int kLinhasEntreLeituras = 64;

    void reiniciar();
    // Counts one row; true when the interval has passed since the start or the last true.
    bool linhaPassou()
    {
        if (++linhas_ < kLinhasEntreLeituras)
            return false;
        linhas_ = 0;
        return intervaloPassou();
    }

private:
    bool intervaloPassou();
    std::chrono::steady_clock::time_point ultima_{};
    int linhas_ = 0;
};

// What the per-file frame gives a file step: the window, the report, the open output file and the
// entity filter; the step hands back the file's status code in `codigoStatus` ("1" preset, "0"
// after a check found a problem).
struct ContextoArquivo {
    JanelaGeracao& janela;
    StatusRelatorio& status;
    ArquivoSaida& arquivo;
    const QString& filtroEmpresa;
    int& maximoParte; // the file gauge's maximum, which the end of the run needs again
    QString codigoStatus = QStringLiteral("1");

    RitmoJanela ritmo{};

    // Opens a dataset of the file: the query and its rows come on a worker thread while the window
    // keeps repainting and answering (but takes no input); database errors arrive as from a plain
    // open, and an end request of the program stops the query and raises EAbort.
    void abrir(platform::db::ClientDataSet& dados);
    // The file gauge for the rows about to be walked.
    void iniciarLinhas(int total);
    // After each source row, written or skipped: the gauge advances; every few tens of
    // milliseconds the window repaints and handles what waits, except user input. EAbort when the
    // program was asked to end: the run stops at the next row.
    void avancarLinha();
    // A data problem found by a check: the problem and its solution go to the report, and the
    // file ends in "0" whatever its later rows hold.
    void reportarProblema(const QString& problema, const QString& solucao);
};

// Whether the step's query found rows; files 1 to 5 are then deleted by the empty-result rule.
enum class ResultadoArquivo { Escrito, SemLinhas };

// One field of a record layout: its width and how it is formed from the step's row, either as a
// text (cut or blank-padded to the width, ESPACOS_DIREITA), or as an amount or a date field.
template <typename Linha> struct Campo {
    int largura;
    QString (*formar)(const Linha& linha) = nullptr;
    platform::Currency (*valor)(const Linha& linha) = nullptr;
    QDate (*data)(const Linha& linha) = nullptr;
    // A text field that writes itself: the text `formar` gives, without forming it first.
    void (*escrever)(ArquivoSaida& arquivo, int largura, const Linha& linha) = nullptr;
};

// The account field of the journal and balance records: the cleaned code, and "00" after it in
// the auxiliary files.
template <typename Linha> constexpr Campo<Linha> campoConta(int largura)
{
    return {
        .largura = largura,
        .formar =
            [](const Linha& l) { return LIMPA_TEXTO(l.auxiliar ? l.conta + QStringLiteral("00") : l.conta); },
        .escrever = [](ArquivoSaida& arquivo, int largura,
                       const Linha& l) { escreverCampoConta(arquivo, largura, l.conta, l.auxiliar); }};
}

// Writes one record: each field in the order of the layout, then CR LF. A field whose forming
// fails leaves the fields before it in the file.
template <typename Linha, std::size_t N>
void escreverRegistro(ArquivoSaida& arquivo, const Campo<Linha> (&layout)[N], const Linha& linha)
{
    for (const Campo<Linha>& campo : layout) {
        if (campo.escrever)
            campo.escrever(arquivo, campo.largura, linha);
        else if (campo.valor)
            escreverCampoValor(arquivo, campo.largura, campo.valor(linha));
        else if (campo.data)
            escreverCampoData(arquivo, campo.largura, campo.data(linha));
        else
            arquivo.campo(campo.largura, campo.formar(linha));
    }
    arquivo.fimRegistro();
}

// The record width of a layout, for the tests.
template <typename Linha, std::size_t N> constexpr int larguraRegistro(const Campo<Linha> (&layout)[N])
{
    int total = 0;
    for (const Campo<Linha>& campo : layout)
        total += campo.largura;
    return total;
}

} // namespace geracao
