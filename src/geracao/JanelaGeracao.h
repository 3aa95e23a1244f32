#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {
class ClientDataSet;
}

namespace geracao {

// What a generation run needs of the window that drives it. The main window implements it with
// its widgets; tests and the benchmark implement it without widgets, so all of them run the one
// code path of the run.
class JanelaGeracao {
public:
    virtual ~JanelaGeracao() = default;

    // What the user chose, read at the moment the run needs it.
    virtual int indiceMes() const = 0;        // selected entry of the month box, -1 for none
    virtual QString textoMes() const = 0;     // the month box's text
    virtual QString textoEmpresa() const = 0; // the entity box's text, as typed
    virtual QString nomeEmpresa() const = 0;  // the entity name label's caption
    virtual QString textoCaminho() const = 0; // the folder box's text, as typed
    virtual QString dataInicial() const = 0;  // sDtIni, a quoted date literal
    virtual QString dataFinal() const = 0;    // sDtFim
    virtual bool parar() const = 0;           // the stop request set by "Cancelar"
    virtual void definirParar(bool valor) = 0;

    // The datasets the file steps query through.
    virtual platform::db::ClientDataSet& cdsAux() = 0;
    virtual platform::db::ClientDataSet& CDSAUX2() = 0;
    virtual platform::db::ClientDataSet& cdsBalancete() = 0;

    // The status list: rows are numbered from 0 in the order they were added.
    virtual void limparListaStatus() = 0;
    virtual int adicionarLinhaStatus(const QString& nome) = 0; // adds the row and brings it into view
    virtual void definirImagemStatus(int linha, int imagem) = 0;
    virtual void adicionarSubitemStatus(int linha, const QString& texto) = 0;
    virtual void focarListaStatus() = 0;

    // The report text (the hidden memo).
    virtual void limparRelatorio() = 0;
    virtual void adicionarLinhaRelatorio(const QString& linha) = 0;

    // Progress, label, buttons.
    virtual void definirGaugeParte(int maximo, int progresso) = 0;
    virtual void avancarGaugeParte() = 0;
    virtual void definirGaugeTodos(int maximo, int progresso) = 0;
    virtual void avancarGaugeTodos() = 0;
    virtual void definirStatus(const QString& texto) = 0; // lblStatus
    virtual void habilitarGerar(bool habilitado) = 0;
    virtual void habilitarCancelar(bool habilitado) = 0;
    virtual void habilitarVisualizar(bool habilitado) = 0;
    virtual void mostrarVisualizar(bool visivel) = 0;
    // The month box, the entity box and its lookup button, the folder box and its button: what
    // the user chose holds for the whole run.
    virtual void habilitarEscolhas(bool habilitadas) = 0;
    virtual void focarMes() = 0;
    virtual void repintar() = 0;           // repaint the main window now
    virtual void processarMensagens() = 0; // handle the window messages that are waiting

    // The run's boxes: OK boxes with a caption and the information or warning icon, answered
    // before the run goes on.
    enum class Icone { Informacao, Aviso };
    virtual void mostrarMensagem(const QString& texto, const QString& titulo, Icone icone) = 0;
    // Handle what waits except user input (repaints, the window manager's pings, timers): clicks
    // and keys stay queued for the next processarMensagens.
    virtual void processarMensagensSemEntrada() = 0;
};

} // namespace geracao
