#pragma once

#include "app/TextoRelatorio.h"
#include "geracao/JanelaGeracao.h"
#include "platform/db/ClientDataSet.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::ui {
class Gauge;
class GroupBar;
} // namespace platform::ui

// The main window: header bar, side bar, the generation page and the status bar. It is the only
// working window of the program; closing it ends the program.
class TfrmPrincipalTavro : public QWidget, public geracao::JanelaGeracao {
    Q_OBJECT
public:
    explicit TfrmPrincipalTavro(QWidget* parent = nullptr);
    ~TfrmPrincipalTavro() override;

    // Header bar.
    QLabel* lblTitulo = nullptr; // "Plano de Contas - TCE" over the banner
    QToolButton* SpeedButton1 = nullptr;
    // Side bar.
    platform::ui::GroupBar* GroupBar1 = nullptr;
    QToolButton* spGera = nullptr;
    // Page area and the generation page.
    QWidget* PageControl1 = nullptr;
    QWidget* tabGera = nullptr;
    QComboBox* cbMesRef = nullptr;
    QLineEdit* edCaminho = nullptr;
    QToolButton* btnAbrir = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QToolButton* btnEntidade = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblStatus = nullptr;
    QTreeWidget* lstStatus = nullptr;
    QList<QIcon> imgStatus;
    // The error report text: the hidden memo's lines.
    app::TextoRelatorio Memo1;
    platform::ui::Gauge* GParte = nullptr;
    platform::ui::Gauge* GTodos = nullptr;
    QPushButton* btnGeraArq = nullptr;
    QPushButton* BitParar = nullptr;
    QPushButton* btnVisualizar = nullptr;
    // Status bar: four panels, 0 to 3.
    QFrame* StatusBar1 = nullptr;
    QList<QLabel*> StatusBar1Panels;
    QString painelStatus(int indice) const;

    // Fields the run, the error report and the lookup window use.
    QString mexer;  // fiscal year, CADCLI.MEXER of the first row
    QString sDtIni; // first day of the period, a quoted date literal
    QString sDtFim; // last day of the period
    bool Parar = false;
    QTreeWidgetItem* ilst = nullptr; // the status row being worked on
    platform::db::ClientDataSet qrCliente;

    // Shows the window maximised, which runs the show step the first time.
    void mostrarMaximizada();

    // Event handlers.
    void FormShow();
    void SpeedButton1Click();
    void BitPararClick();
    void btnAbrirClick();
    void spGeraClick();
    void edEmpresaExit();
    void cbMesRefChange();
    void btnGeraArqClick();
    void btnVisualizarClick();
    void btnEntidadeClick();

    // geracao::JanelaGeracao
    int indiceMes() const override;
    QString textoMes() const override;
    QString textoEmpresa() const override;
    QString nomeEmpresa() const override;
    QString textoCaminho() const override;
    QString dataInicial() const override;
    QString dataFinal() const override;
    bool parar() const override;
    void definirParar(bool valor) override;
    platform::db::ClientDataSet& cdsAux() override;
    platform::db::ClientDataSet& CDSAUX2() override;
    platform::db::ClientDataSet& cdsBalancete() override;
    void limparListaStatus() override;
    int adicionarLinhaStatus(const QString& nome) override;
    void definirImagemStatus(int linha, int imagem) override;
    void adicionarSubitemStatus(int linha, const QString& texto) override;
    void focarListaStatus() override;
    void limparRelatorio() override;
    void adicionarLinhaRelatorio(const QString& linha) override;
    void definirGaugeParte(int maximo, int progresso) override;
    void avancarGaugeParte() override;
    void definirGaugeTodos(int maximo, int progresso) override;
    void avancarGaugeTodos() override;
    void definirStatus(const QString& texto) override;
    void habilitarGerar(bool habilitado) override;
    void habilitarCancelar(bool habilitado) override;
    void habilitarVisualizar(bool habilitado) override;
    void mostrarVisualizar(bool visivel) override;
    void habilitarEscolhas(bool habilitadas) override;
    void focarMes() override;
    void repintar() override;
    void processarMensagens() override;
    void mostrarMensagem(const QString& texto, const QString& titulo, Icone icone) override;
    void processarMensagensSemEntrada() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criarComponentes();
    QWidget* criarCabecalho();
    QWidget* criarBarraLateral();
    QWidget* criarPaginaGeracao();
    QWidget* criarFaixaMes();
    QWidget* criarFaixaPastaEmpresa();
    QWidget* criarAreaStatus();
    QWidget* criarLegenda();
    QWidget* criarFaixaGauges();
    QWidget* criarFaixaBotoes();
    QFrame* criarBarraStatus();
    void ligarEventos();
    void mesEditado(const QString& texto);

    // Runs a handler; an exception it lets through goes to the application's default error box.
    void executarEvento(const std::function<void()>& evento);

    platform::db::ClientDataSet cdsAux_;
    platform::db::ClientDataSet CDSAUX2_;
    bool mostradaUmaVez_ = false;
    bool repinturaPendente_ = false;
    int pedidosGaugesPintados_ = 0;
};

extern TfrmPrincipalTavro* frmPrincipalTavro;

// The last day of a month: the day before the first of the following month. EConvertError when
// the month or the year gives no valid date.
std::uint16_t ULTIMO_DIA_MES(std::uint16_t mes, std::uint16_t ano);

// The file version of the running executable, "major.minor.release.build".
QString VERSAO_EXECUTAVEL();

// The entries of the month box, "01 - Janeiro" to "12 - Dezembro".
QStringList EntradasMesReferencia();
