#pragma once

#include "platform/db/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <QStyledItemDelegate>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The rows of the entity table as the lookup grid shows them.
class EmpresasModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Copies EMPRESA and NOME of every row of an open dataset.
    void carregar(platform::db::ClientDataSet& dados);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The row indicator column marks the current row.
    void definirLinhaAtual(int linha);
    QString empresa(int linha) const { return linhas_.at(linha).empresa; }
    QString nome(int linha) const { return linhas_.at(linha).nome; }

private:
    struct Linha {
        QString empresa;
        QString nome;
    };
    QList<Linha> linhas_;
    int linhaAtual_ = -1;
};

// A data cell's draw state, as the grid hands it to the per-cell paint step.
enum EstadoCelula : int { CelulaSelecionada = 1, CelulaFocada = 2, CelulaFixa = 4 };

struct CoresCelula {
    QColor fundo;
    QColor texto;
};

// The grid's per-cell colouring: alternating backgrounds by record number (counted from 1), and
// the highlight when the state is exactly selected, exactly focused, or exactly both.
CoresCelula gridpesquisaDrawColumnCell(int numeroRegistro, int estado);

// Paints every data cell through the colouring rule, then draws it the default way.
class PesquisaEmpresaDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The entity lookup window over TABEMPRESA.
class TFrmPesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(QWidget* owner);
    ~TFrmPesquisaEmpresa() override;

    platform::db::ClientDataSet cdsLocEmpresa;
    EmpresasModel modelo;
    QTableView* gridpesquisa;
    QPushButton* btnOk;
    QPushButton* BitBtn1;

    // The current row's code and name (empty when the grid has no rows).
    QString empresaAtual() const;
    QString nomeAtual() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void gridpesquisaDblClick();
    bool mostrado_ = false;
};

extern TFrmPesquisaEmpresa* FrmPesquisaEmpresa;

// The lookup button's steps: the window owned by the main window, shown modally; on Ok the code
// and name go into the entity box and label; the focus goes to the entity box; the window is
// freed in every case.
void PesquisarEmpresa(QWidget* dono, QLineEdit* edEmpresa, QLabel* lblNome);
