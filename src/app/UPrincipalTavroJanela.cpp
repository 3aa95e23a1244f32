// The main window as the generation run sees it: what the user chose, the datasets, the status
// list, the report text, the gauges and the buttons.
#include "app/UPrincipalTavro.h"

#include "hostdb/uDataModulo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Where a status row keeps its state picture's index and the number of its sub-items.
constexpr int PapelImagemEstado = Qt::UserRole + 1;
// Both roles sit above Qt::UserRole, so they share no slot with the text, icon or other roles Qt
// itself reads from column 0.
constexpr int PapelSubitens = Qt::UserRole + 2;
} // namespace

int TfrmPrincipalTavro::indiceMes() const
{
    // Stays -1 while no entry has been picked, as when the window opens with only the prompt text
    // in the box.
    return cbMesRef->currentIndex();
}

QString TfrmPrincipalTavro::textoMes() const
{
    // The box is editable, so this is the edit line's text exactly as shown, typed text and the
    // prompt included.
    return cbMesRef->currentText();
}

QString TfrmPrincipalTavro::textoEmpresa() const
{
    return edEmpresa->text();
}

QString TfrmPrincipalTavro::nomeEmpresa() const
{
    return lblNome->text();
}

QString TfrmPrincipalTavro::textoCaminho() const
{
    return edCaminho->text();
}

QString TfrmPrincipalTavro::dataInicial() const
{
    return sDtIni;
}

QString TfrmPrincipalTavro::dataFinal() const
{
    return sDtFim;
}

bool TfrmPrincipalTavro::parar() const
{
    return Parar;
}

void TfrmPrincipalTavro::definirParar(bool valor)
{
    Parar = valor;
}

platform::db::ClientDataSet& TfrmPrincipalTavro::cdsAux()
{
    return cdsAux_;
}

platform::db::ClientDataSet& TfrmPrincipalTavro::CDSAUX2()
{
    return CDSAUX2_;
}

platform::db::ClientDataSet& TfrmPrincipalTavro::cdsBalancete()
{
    // With no data module there is nothing to return a reference to, so the run gets a
    // platform::Exception instead.
    if (!dm)
        throw platform::Exception(
            QStringLiteral("The data module is not created: cdsBalancete is unavailable"));
    return dm->cdsBalancete;
}

void TfrmPrincipalTavro::limparListaStatus()
{
    // Every method that changes something shown sets this flag, so the next repintar call paints.
    repinturaPendente_ = true;
    lstStatus->clear();
    // clear() deletes every row, so the pointer to the current row is dropped with them.
    ilst = nullptr;
}

int TfrmPrincipalTavro::adicionarLinhaStatus(const QString& nome)
{
    repinturaPendente_ = true;
    // The row is added at the end of the list, and the list owns it.
    auto* linha = new QTreeWidgetItem(lstStatus, QStringList{nome});
    ilst = linha;
    lstStatus->scrollToItem(linha);
    // The returned number is the row's position, which definirImagemStatus and
    // adicionarSubitemStatus take as their linha argument.
    return lstStatus->indexOfTopLevelItem(linha);
}

void TfrmPrincipalTavro::definirImagemStatus(int linha, int imagem)
{
    repinturaPendente_ = true;
    QTreeWidgetItem* item = lstStatus->topLevelItem(linha);
    // A row number past the end, or any number after the list was cleared, finds no row and the
    // call does nothing.
    if (!item)
        return;
    // A number outside imgStatus shows no icon, but the number is still stored under
    // PapelImagemEstado.
    item->setIcon(0, imagem >= 0 && imagem < imgStatus.size() ? imgStatus[imagem] : QIcon());
    item->setData(0, PapelImagemEstado, imagem);
}

void TfrmPrincipalTavro::adicionarSubitemStatus(int linha, const QString& texto)
{
    repinturaPendente_ = true;
    QTreeWidgetItem* item = lstStatus->topLevelItem(linha);
    if (!item)
        return;
    // The stored count picks the column: a row's first sub-item goes to column 1 (Linhas), the
    // second to Data, the third to Tamanho; a fourth raises the count to 4, which is not below the
    // 4 columns, so its text is dropped.
    const int subitens = item->data(0, PapelSubitens).toInt() + 1;
    item->setData(0, PapelSubitens, subitens);
    if (subitens < lstStatus->columnCount())
        item->setText(subitens, texto);
}

void TfrmPrincipalTavro::focarListaStatus()
{
    lstStatus->setFocus();
}

void TfrmPrincipalTavro::limparRelatorio()
{
    Memo1.clear();
}

void TfrmPrincipalTavro::adicionarLinhaRelatorio(const QString& linha)
{
    Memo1.adicionarLinha(linha);
}

void TfrmPrincipalTavro::definirGaugeParte(int maximo, int progresso)
{
    GParte->setMaximum(maximo);
    GParte->setProgress(progresso);
}

void TfrmPrincipalTavro::avancarGaugeParte()
{
    GParte->addProgress(1);
}

void TfrmPrincipalTavro::definirGaugeTodos(int maximo, int progresso)
{
    GTodos->setMaximum(maximo);
    GTodos->setProgress(progresso);
}

void TfrmPrincipalTavro::avancarGaugeTodos()
{
    GTodos->addProgress(1);
}

void TfrmPrincipalTavro::definirStatus(const QString& texto)
{
    repinturaPendente_ = true;
    lblStatus->setText(texto);
}

void TfrmPrincipalTavro::habilitarGerar(bool habilitado)
{
    repinturaPendente_ = true;
    btnGeraArq->setEnabled(habilitado);
}

void TfrmPrincipalTavro::habilitarCancelar(bool habilitado)
{
    repinturaPendente_ = true;
    BitParar->setEnabled(habilitado);
}

void TfrmPrincipalTavro::habilitarVisualizar(bool habilitado)
{
    repinturaPendente_ = true;
    btnVisualizar->setEnabled(habilitado);
}

void TfrmPrincipalTavro::mostrarVisualizar(bool visivel)
{
    repinturaPendente_ = true;
    btnVisualizar->setVisible(visivel);
}

void TfrmPrincipalTavro::habilitarEscolhas(bool habilitadas)
{
    repinturaPendente_ = true;
    // Covers the five controls that hold the user's choices: month, entity code, entity lookup,
    // folder path and folder button.
    for (QWidget* escolha : {static_cast<QWidget*>(cbMesRef), static_cast<QWidget*>(edEmpresa),
                             static_cast<QWidget*>(btnEntidade), static_cast<QWidget*>(edCaminho),
                             static_cast<QWidget*>(btnAbrir)})
        escolha->setEnabled(habilitadas);
}

void TfrmPrincipalTavro::focarMes()
{
    cbMesRef->setFocus();
}

void TfrmPrincipalTavro::repintar()
{
    // The run calls this at its steps and, while it writes rows, every few tens of milliseconds;
    // the window is painted only when something it shows has changed since (a gauge changes once
    // per percent, not per row).
    const int pedidosGauges = GParte->repaintRequests() + GTodos->repaintRequests();
    if (!repinturaPendente_ && pedidosGauges == pedidosGaugesPintados_)
        return;
    repinturaPendente_ = false;
    pedidosGaugesPintados_ = pedidosGauges;
    // Pending layout requests go first, so widgets whose text changed have their new geometry
    // before the paint below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Only the window's queued update requests are delivered, which paints it now without handling
    // clicks or keys.
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

void TfrmPrincipalTavro::processarMensagens()
{
    // Handles all pending events, user input included, unlike processarMensagensSemEntrada below,
    // which leaves clicks and keys queued.
    platform::Application::processMessages();
}

void TfrmPrincipalTavro::mostrarMensagem(const QString& texto, const QString& titulo, Icone icone)
{
    platform::messageBox(nullptr, texto, titulo,
                         icone == Icone::Aviso ? platform::MB_ICONWARNING : platform::MB_ICONINFORMATION);
}

void TfrmPrincipalTavro::processarMensagensSemEntrada()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
