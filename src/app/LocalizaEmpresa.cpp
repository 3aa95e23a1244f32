/*
 * Runs a modal lookup over TABEMPRESA. The dialog opens its dataset the first time it is shown,
 * and the model copies the code and name of each row. The grid draws them through a delegate that
 * colours cells by row parity and by whether the row is current. The model also tracks the current
 * row for the row marker, fed by the grid's current-row signal. A double click in the grid presses
 * Ok, and PesquisarEmpresa then copies the current row into the caller's box and label.
 */
#include "app/LocalizaEmpresa.h"

#include "hostdb/uDataModulo.h"
#include "platform/ui/Application.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

// Set by the constructor and cleared by the destructor only while it still points at the dialog
// being destroyed, so a later dialog's pointer is not lost.
TFrmPesquisaEmpresa* FrmPesquisaEmpresa = nullptr;

namespace {
// Odd and even records alternate between these two backgrounds; the highlight colour marks the
// current row.
const QColor kFundoImpar(0xEF, 0xEF, 0xE6);
const QColor kFundoPar(0xF7, 0xF7, 0xEF);
const QColor kFundoDestaque(0xF7, 0xDE, 0x9C);
const QColor kFundoGrade(0xC0, 0xC0, 0xC0);
const QColor kCelulaFixa(0x33, 0x62, 0x73);

// An integer field is shown 10 characters wide unless told otherwise.
constexpr int kLarguraExibicaoInteiro = 10;

QFont arial11px()
{
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    return fonte;
}

// A column's default width: its field's display width in digits of the cell font, with room for
// the cell's margins, or its title's width where that is wider.
int larguraPadraoColuna(const QTableView* grade, int coluna, int larguraExibicao)
{
    // Example: 10 digits at a digit advance of 6 pixels give 10 * 6 + 4 = 64 pixels, which a wider
    // title hint replaces.
    const int digitos = larguraExibicao * grade->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 4;
    return std::max(digitos, grade->horizontalHeader()->sectionSizeHint(coluna));
}
} // namespace

void EmpresasModel::carregar(platform::db::ClientDataSet& dados)
{
    // The reset brackets the reload so attached views drop every index, and the current row is
    // forgotten because the old rows are gone.
    beginResetModel();
    linhas_.clear();
    linhaAtual_ = -1;
    // Walks from the first record to eof, so an empty dataset leaves the model with no rows; the
    // dataset's cursor is left at eof.
    for (dados.first(); !dados.eof(); dados.next())
        linhas_.append({dados.fieldByName(QStringLiteral("EMPRESA")).asString(),
                        dados.fieldByName(QStringLiteral("NOME")).asString()});
    endResetModel();
}

int EmpresasModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(linhas_.size());
}

int EmpresasModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant EmpresasModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The code is an integer field and shows on the right of its cell, as number fields do.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole)
        return {};
    const Linha& linha = linhas_.at(index.row());
    return index.column() == 0 ? linha.empresa : linha.nome;
}

QVariant EmpresasModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section == 0 ? QStringLiteral("EMPRESA") : QStringLiteral("NOME");
    // The vertical header shows a triangle only on the current row; every other row's header is
    // empty.
    return section == linhaAtual_ ? QStringLiteral("\u25B8") : QString();
}

void EmpresasModel::definirLinhaAtual(int linha)
{
    // Both the previous and the new row are refreshed so the marker moves; -1 on either side means
    // no row and sends no signal.
    const int anterior = std::exchange(linhaAtual_, linha);
    if (anterior >= 0)
        emit headerDataChanged(Qt::Vertical, anterior, anterior);
    if (linha >= 0)
        emit headerDataChanged(Qt::Vertical, linha, linha);
}

CoresCelula gridpesquisaDrawColumnCell(int numeroRegistro, int estado)
{
    // Record numbers count from 1, so the first row (1 % 2 == 1) takes the odd colour and the
    // second the even one.
    CoresCelula cores{numeroRegistro % 2 == 1 ? kFundoImpar : kFundoPar, Qt::black};
    // Only these three exact states highlight: any further bit, such as CelulaFixa, keeps the
    // alternating colour.
    if (estado == CelulaSelecionada || estado == CelulaFocada || estado == (CelulaSelecionada | CelulaFocada))
        cores = {kFundoDestaque, Qt::black};
    return cores;
}

void PesquisaEmpresaDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const auto* grade = qobject_cast<const QTableView*>(option.widget);
    int estado = 0;
    // Every cell of the current row counts as selected; the current cell also as focused while
    // the grid has the focus.
    if (grade && grade->currentIndex().row() == index.row()) {
        estado |= CelulaSelecionada;
        if (grade->currentIndex() == index && grade->hasFocus())
            estado |= CelulaFocada;
    }
    // The model row is 0-based and the colour rule counts records from 1.
    const CoresCelula cores = gridpesquisaDrawColumnCell(index.row() + 1, estado);

    // The delegate paints the whole cell itself (background, text and column line) without calling
    // the base paint.
    painter->fillRect(option.rect, cores.fundo);
    QStyleOptionViewItem opcao = option;
    initStyleOption(&opcao, index);
    // Two pixels of margin on each side; the text is drawn on a single line and not shortened.
    const QRect areaTexto = opcao.rect.adjusted(2, 0, -2, 0);
    painter->save();
    painter->setPen(cores.texto);
    painter->setFont(opcao.font);
    painter->drawText(areaTexto, int(opcao.displayAlignment) | Qt::TextSingleLine,
                      opcao.fontMetrics.elidedText(opcao.text, Qt::ElideNone, areaTexto.width()));
    // Column lines, no row lines.
    painter->setPen(QColor(0x80, 0x80, 0x80));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

// The dataset is bound to the data module's connection when that module exists, else to none.
TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget* owner)
    : QDialog(owner), cdsLocEmpresa(dm ? &dm->Conexao : nullptr)
{
    FrmPesquisaEmpresa = this;
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPixelSize(11);
    setFont(fonte);
    resize(426, 261);
    // INCORPORADO is fetched but the model copies only EMPRESA and NOME.
    cdsLocEmpresa.commandText =
        QStringLiteral("select EMPRESA, NOME, INCORPORADO from TABEMPRESA order by NOME");

    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setModel(&modelo);
    gridpesquisa->setItemDelegate(new PesquisaEmpresaDelegate(gridpesquisa));
    // Whole rows, one at a time, and no editing: the grid is only for choosing.
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setShowGrid(false);
    gridpesquisa->setTabKeyNavigation(true);
    gridpesquisa->setFont(arial11px());
    gridpesquisa->horizontalHeader()->setFont(arial11px());
    gridpesquisa->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridpesquisa->horizontalHeader()->setHighlightSections(false);
    gridpesquisa->verticalHeader()->setDefaultSectionSize(17);
    gridpesquisa->verticalHeader()->setFixedWidth(12);
    gridpesquisa->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    gridpesquisa->setStyleSheet(QStringLiteral(
        "QTableView { background: #C0C0C0; }"
        "QHeaderView { background: #C0C0C0; }"
        "QHeaderView::section { background: #336273; color: black; border: 1px solid #1E3A44; padding: 1px; }"
        "QTableCornerButton::section { background: #336273; }"));
    // The title's width counts with the style sheet's borders and padding.
    gridpesquisa->horizontalHeader()->ensurePolished();
    // The code column gets the integer display width; the name column a fixed 334 pixels.
    gridpesquisa->setColumnWidth(0, larguraPadraoColuna(gridpesquisa, 0, kLarguraExibicaoInteiro));
    gridpesquisa->setColumnWidth(1, 334);
    // Keeps the model's row marker in step with the grid's current row, including the first row
    // set in FormShow.
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { modelo.definirLinhaAtual(atual.row()); });
    // A double click anywhere in the grid, on a row, below the rows or on a title, takes the
    // current row.
    for (QWidget* area : {gridpesquisa->viewport(), gridpesquisa->horizontalHeader()->viewport(),
                          gridpesquisa->verticalHeader()->viewport()})
        area->installEventFilter(this);

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(35);
    btnOk = new QPushButton(QStringLiteral("&Ok"), Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnOk->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Cancela"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* botao : {btnOk, BitBtn1})
        botao->setFixedSize(75, 25);
    // Placed from the panel's left edge; a wider window leaves them where they are.
    btnOk->move(274, 5);
    BitBtn1->move(351, 5);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(gridpesquisa);
    layout->addWidget(Panel1);

    setTabOrder(btnOk, BitBtn1);
    setTabOrder(BitBtn1, gridpesquisa);
    btnOk->setFocus();

    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa()
{
    cdsLocEmpresa.close();
    if (FrmPesquisaEmpresa == this)
        FrmPesquisaEmpresa = nullptr;
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The load runs once, on the first show; later shows keep the rows already read.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TFrmPesquisaEmpresa::FormShow()
{
    try {
        cdsLocEmpresa.open();
        modelo.carregar(cdsLocEmpresa);
        // The first row becomes current, so Ok without choosing returns the first entity in NOME
        // order.
        if (modelo.rowCount() > 0)
            gridpesquisa->setCurrentIndex(modelo.index(0, 0));
    } catch (const std::exception& erro) {
        // The window still opens, with an empty grid.
        platform::Application::instance()->showException(erro);
    }
    btnOk->setFocus();
}

bool TFrmPesquisaEmpresa::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        gridpesquisaDblClick();
        // Consumed so the grid does not also handle the double click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmPesquisaEmpresa::gridpesquisaDblClick()
{
    btnOk->click();
}

QString TFrmPesquisaEmpresa::empresaAtual() const
{
    const int linha = gridpesquisa->currentIndex().row();
    // An invalid index (no rows) gives row -1 and empty text.
    return linha >= 0 ? modelo.empresa(linha) : QString();
}

QString TFrmPesquisaEmpresa::nomeAtual() const
{
    const int linha = gridpesquisa->currentIndex().row();
    return linha >= 0 ? modelo.nome(linha) : QString();
}

void PesquisarEmpresa(QWidget* dono, QLineEdit* edEmpresa, QLabel* lblNome)
{
    // The unique_ptr frees the dialog after exec, whether it was accepted or rejected.
    std::unique_ptr<TFrmPesquisaEmpresa> janela(new TFrmPesquisaEmpresa(dono));
    if (janela->exec() == QDialog::Accepted) {
        edEmpresa->setText(janela->empresaAtual());
        lblNome->setText(janela->nomeAtual());
    }
    edEmpresa->setFocus();
}
