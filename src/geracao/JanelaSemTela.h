#pragma once

#include "geracao/JanelaGeracao.h"
#include "platform/db/ClientDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {
class SqlConnection;
}

namespace geracao {

// A generation window without widgets: the user's choices are plain fields, and everything the run
// shows (status rows, report lines, gauges, label, buttons) is recorded. Tests and the benchmark
// drive the run through it; recording costs no allocation per row.
class JanelaSemTela : public JanelaGeracao {
public:
    // cdsAux and CDSAUX2 read through `conexao`; the balance rows come through `balancete` (the
    // data module's dataset in the program).
    JanelaSemTela(platform::db::SqlConnection& conexao, platform::db::ClientDataSet& balancete);

    // Picks entry `indice` (0 = "01 - Janeiro") of the month box with fiscal year `ano`, as the
    // month box's change event does: sets the month's index and text and both period literals.
    void escolherMes(int indice, const QString& ano);

    // The user's choices.
    int mes = -1;
    QString mesTexto = QStringLiteral(" <Escolha o Mês>");
    QString empresa;
    QString nome;
    QString caminho;
    QString sDtIni;
    QString sDtFim;
    bool Parar = false;

    // What the run left.
    struct LinhaStatus {
        QString nome;
        int imagem = -1;
        QStringList subitens;
    };
    QList<LinhaStatus> linhasStatus;
    QStringList relatorio;
    struct Gauge {
        int maximo = 100;
        int progresso = 0;
    };
    Gauge gaugeParte;
    Gauge gaugeTodos;
    QString status;
    QStringList statusMostrados; // every text the label showed, in order
    bool gerarHabilitado = true;
    bool cancelarHabilitado = true;
    bool visualizarHabilitado = true;
    bool visualizarVisivel = false;
    bool escolhasHabilitadas = true;
    int focosMes = 0;
    int focosLista = 0;
    int repinturas = 0;
    struct Mensagem {
        QString texto;
        QString titulo;
        Icone icone;
    };
    QList<Mensagem> mensagens;   // the run's boxes, in order, each taken as answered
    int mensagensSemEntrada = 0; // how often the run let everything but user input through

    // Runs whenever the run lets window messages through, as a user's click would.
    std::function<void(JanelaSemTela&)> aoProcessarMensagens;
    // Runs after the file gauge advanced by a row.
    std::function<void(JanelaSemTela&)> aoAvancarParte;

    int indiceMes() const override { return mes; }
    QString textoMes() const override { return mesTexto; }
    QString textoEmpresa() const override { return empresa; }
    QString nomeEmpresa() const override { return nome; }
    QString textoCaminho() const override { return caminho; }
    QString dataInicial() const override { return sDtIni; }
    QString dataFinal() const override { return sDtFim; }
    bool parar() const override { return Parar; }
    void definirParar(bool valor) override { Parar = valor; }

    platform::db::ClientDataSet& cdsAux() override { return cdsAux_; }
    platform::db::ClientDataSet& CDSAUX2() override { return cdsAux2_; }
    platform::db::ClientDataSet& cdsBalancete() override { return balancete_; }

    void limparListaStatus() override { linhasStatus.clear(); }
    int adicionarLinhaStatus(const QString& nomeArquivo) override;
    void definirImagemStatus(int linha, int imagem) override { linhasStatus[linha].imagem = imagem; }
    void adicionarSubitemStatus(int linha, const QString& texto) override
    {
        linhasStatus[linha].subitens << texto;
    }
    void focarListaStatus() override { ++focosLista; }

    void limparRelatorio() override { relatorio.clear(); }
    void adicionarLinhaRelatorio(const QString& linha) override { relatorio << linha; }

    void definirGaugeParte(int maximo, int progresso) override;
    void avancarGaugeParte() override;
    void definirGaugeTodos(int maximo, int progresso) override;
    void avancarGaugeTodos() override;
    void definirStatus(const QString& texto) override;
    void habilitarGerar(bool habilitado) override { gerarHabilitado = habilitado; }
    void habilitarCancelar(bool habilitado) override { cancelarHabilitado = habilitado; }
    void habilitarVisualizar(bool habilitado) override { visualizarHabilitado = habilitado; }
    void mostrarVisualizar(bool visivel) override { visualizarVisivel = visivel; }
    void habilitarEscolhas(bool habilitadas) override { escolhasHabilitadas = habilitadas; }
    void focarMes() override { ++focosMes; }
    void repintar() override { ++repinturas; }
    void processarMensagens() override;
    void mostrarMensagem(const QString& texto, const QString& titulo, Icone icone) override
    {
        mensagens.append({texto, titulo, icone});
    }
    void processarMensagensSemEntrada() override { ++mensagensSemEntrada; }

private:
    platform::db::ClientDataSet cdsAux_;
    platform::db::ClientDataSet cdsAux2_;
    platform::db::ClientDataSet& balancete_;
};

} // namespace geracao
