// How the main window is put together: its regions, controls, sizes, captions, fonts and colours.
#include "app/UImg.h"
#include "app/UPrincipalTavro.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/GroupBar.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Teal fills the side bar, its group body and the gauge strip.
const QColor kTeal(0, 128, 128);
const QColor kNavy(0, 0, 128);

// The Windows font families of the window's design, by the installed families that stand in for
// them (metric-compatible where one exists).
QFont fonte(const QString& familiaWindows, int pontos, bool negrito = false, bool italico = false)
{
    // Any family other than Arial and Courier New, such as Verdana or Tahoma, falls back to DejaVu
    // Sans.
    QString familia = QStringLiteral("DejaVu Sans");
    if (familiaWindows == QLatin1String("Arial"))
        familia = QStringLiteral("Liberation Sans");
    else if (familiaWindows == QLatin1String("Courier New"))
        familia = QStringLiteral("Liberation Mono");
    QFont f(familia);
    f.setPointSize(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

void pintarFundo(QWidget* widget, const QColor& cor)
{
    // A plain QWidget paints no background of its own, so without auto-fill the palette's Window
    // colour would not show.
    widget->setAutoFillBackground(true);
    QPalette paleta = widget->palette();
    paleta.setColor(QPalette::Window, cor);
    widget->setPalette(paleta);
}

// The colour is the text's while the control is usable; a disabled control keeps the style's
// greyed text, so it looks disabled like its neighbours.
void corTexto(QWidget* widget, const QColor& cor)
{
    QPalette paleta = widget->palette();
    // The Disabled group is left as the style set it.
    for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(grupo, QPalette::WindowText, cor);
        paleta.setColor(grupo, QPalette::Text, cor);
        paleta.setColor(grupo, QPalette::ButtonText, cor);
    }
    widget->setPalette(paleta);
}

// Places the button at a fixed x and y inside its parent with no layout, at the fixed 25 by 23
// size of the folder and lookup buttons.
QToolButton* botaoPequeno(QWidget* pai, const QPixmap& imagem, const char* nome, int x, int y)
{
    auto* botao = new QToolButton(pai);
    botao->move(x, y);
    botao->setObjectName(QLatin1String(nome));
    botao->setIcon(QIcon(imagem));
    botao->setFixedSize(25, 23);
    botao->setCursor(Qt::PointingHandCursor);
    return botao;
}

// Builds the 146 by 42 command buttons of the bottom strip, each with a 32-pixel icon beside its
// caption.
QPushButton* botaoComando(QWidget* pai, const QString& legenda, const QPixmap& imagem, const char* nome)
{
    auto* botao = new QPushButton(QIcon(imagem), legenda, pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setIconSize(QSize(32, 32));
    botao->setFixedSize(146, 42);
    botao->setCursor(Qt::PointingHandCursor);
    return botao;
}

// The month box is 129 pixels wide by design. The installed stand-in for its font draws the
// initial text wider than that box's text field holds, so the box grows just enough to show the
// text whole (the text field keeps 2 pixels each side of the text and 1 for the cursor).
int larguraCaixaMes(const QComboBox* caixa, int larguraDesenho, int altura)
{
    // The option describes the box at its design size, as an editable framed combo, so the style
    // reports the text field that such a box would have.
    QStyleOptionComboBox opcao;
    opcao.initFrom(caixa);
    opcao.editable = true;
    opcao.frame = true;
    opcao.rect = QRect(0, 0, larguraDesenho, altura);
    const QRect campo =
        caixa->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, caixa);
    // Measured with the box's current font and text, so the caller must set both before calling.
    // Example: if the field is 100 wide and the text needs 112, the box becomes 129 + 12 = 141; if
    // the text fits, it stays 129.
    const int necessario = caixa->fontMetrics().horizontalAdvance(caixa->currentText()) + 2 * 2 + 1;
    return larguraDesenho + std::max(0, necessario - campo.width());
}

} // namespace

void TfrmPrincipalTavro::criarComponentes()
{
    // The layout is a column of header, middle and status bar; only the middle row stretches, so
    // the header and status bar keep their fixed heights.
    setObjectName(QStringLiteral("frmPrincipalTavro"));
    setWindowTitle(QStringLiteral("Gerador de Arquivos - Vadedezova vo Rurariv Uzirodevovarar"));
    resize(1133, 775);
    imgStatus = ImagensEstado();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(criarCabecalho());

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    meio->addWidget(criarBarraLateral());
    // PageControl1 has to exist before criarPaginaGeracao runs, because the generation page is
    // created as its child.
    PageControl1 = new QWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* paginas = new QVBoxLayout(PageControl1);
    paginas->setContentsMargins(0, 0, 0, 0);
    paginas->addWidget(criarPaginaGeracao());
    meio->addWidget(PageControl1, 1);
    raiz->addLayout(meio, 1);

    raiz->addWidget(criarBarraStatus());
}

QWidget* TfrmPrincipalTavro::criarCabecalho()
{
    auto* cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    // The header's height is the banner picture's height.
    cabecalho->setFixedHeight(68);
    pintarFundo(cabecalho, Qt::black);
    auto* faixa = new QHBoxLayout(cabecalho);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->setSpacing(0);

    auto* banner = new QLabel(cabecalho);
    banner->setObjectName(QStringLiteral("imgBanner"));
    banner->setPixmap(DesenharBanner());
    banner->setFixedSize(611, 68);
    faixa->addWidget(banner);
    // The stretch pushes the exit strip to the right edge, however wide the window grows.
    faixa->addStretch(1);

    // The title is a child of the banner, placed at fixed coordinates over the picture. Its
    // transparent background lets the banner show through, and adjustSize fits it to its text,
    // since no layout sizes it.
    lblTitulo = new QLabel(QStringLiteral("Plano de Contas - TCE"), banner);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(fonte(QStringLiteral("Arial"), 14, false, true));
    corTexto(lblTitulo, Qt::white);
    lblTitulo->setAttribute(Qt::WA_TranslucentBackground);
    lblTitulo->move(262, 42);
    lblTitulo->adjustSize();

    auto* faixaSair = new QWidget(cabecalho);
    faixaSair->setFixedWidth(52);
    pintarFundo(faixaSair, Qt::black);
    SpeedButton1 = new QToolButton(faixaSair);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SpeedButton1->setIcon(QIcon(DesenharBotaoSair()));
    SpeedButton1->setIconSize(QSize(36, 36));
    // The button is placed by hand inside the fixed 52-pixel strip.
    SpeedButton1->setGeometry(4, 4, 43, 60);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    faixa->addWidget(faixaSair);
    return cabecalho;
}

QWidget* TfrmPrincipalTavro::criarBarraLateral()
{
    GroupBar1 = new platform::ui::GroupBar(this);
    GroupBar1->setObjectName(QStringLiteral("GroupBar1"));
    GroupBar1->setFixedWidth(152);
    GroupBar1->setGradient(kTeal, Qt::black);
    // The side bar has a single group, whose only item is spGera.
    auto* grupo = GroupBar1->addGroup(QStringLiteral("ARQUIVO DIGITAL"));
    grupo->captionLabel()->setFont(fonte(QStringLiteral("Arial"), 8, true));
    grupo->setBodyColor(kTeal);

    spGera = new QToolButton;
    spGera->setObjectName(QStringLiteral("spGera"));
    spGera->setAutoRaise(true);
    spGera->setToolButtonStyle(Qt::ToolButtonIconOnly);
    spGera->setIcon(QIcon(DesenharBotaoGera()));
    spGera->setIconSize(QSize(64, 64));
    spGera->setFixedSize(140, 90);
    spGera->setFont(fonte(QStringLiteral("Arial"), 8, true));
    corTexto(spGera, Qt::white);
    spGera->setCursor(Qt::PointingHandCursor);
    spGera->setToolTip(QStringLiteral("Impressão dos Anexos"));
    grupo->addItem(spGera);
    return GroupBar1;
}

QWidget* TfrmPrincipalTavro::criarPaginaGeracao()
{
    tabGera = new QWidget(PageControl1);
    tabGera->setObjectName(QStringLiteral("tabGera"));
    // Verdana maps to DejaVu Sans in fonte, and every control on the page inherits this font
    // unless it sets its own.
    tabGera->setFont(fonte(QStringLiteral("Verdana"), 8));
    auto* pagina = new QVBoxLayout(tabGera);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->setSpacing(0);
    pagina->addWidget(criarFaixaMes());
    pagina->addWidget(criarFaixaPastaEmpresa());
    // Only the status area takes extra height; the strips above and below it keep their fixed
    // heights.
    pagina->addWidget(criarAreaStatus(), 1);
    pagina->addWidget(criarFaixaGauges());
    pagina->addWidget(criarFaixaBotoes());
    return tabGera;
}

QWidget* TfrmPrincipalTavro::criarFaixaMes()
{
    auto* faixa = new QWidget(tabGera);
    faixa->setFixedHeight(54);
    auto* grupo = new QGroupBox(QStringLiteral(" Por Referência "), faixa);
    grupo->setGeometry(8, 4, 149, 45);

    cbMesRef = new QComboBox(grupo);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    cbMesRef->setEditable(true);
    // With NoInsert, pressing Enter never adds the typed text to the entries.
    cbMesRef->setInsertPolicy(QComboBox::NoInsert);
    // Typing must leave the text exactly as typed: no inline completion from the entries.
    cbMesRef->setCompleter(nullptr);
    cbMesRef->addItems(EntradasMesReferencia());
    cbMesRef->setMaxVisibleItems(12);
    // The prompt is set after the index is cleared, so it is the text the box shows at start.
    cbMesRef->setCurrentIndex(-1);
    cbMesRef->setEditText(QStringLiteral(" <Escolha o Mês>"));
    QFont negrito = cbMesRef->font();
    negrito.setBold(true);
    // The bold font must be in place before the width is measured below, since the measurement
    // uses this font.
    cbMesRef->setFont(negrito);
    corTexto(cbMesRef, Qt::black);
    cbMesRef->setCursor(Qt::PointingHandCursor);
    const int largura = larguraCaixaMes(cbMesRef, 129, 22);
    // Centres the box in the 149-wide group, with x kept between 1 and 10. For example, width 129
    // gives (149 − 129) / 2 = 10, width 141 gives 4, and width 149 gives 0, which is raised to 1.
    cbMesRef->setGeometry(std::clamp((grupo->width() - largura) / 2, 1, 10), 17, largura, 22);
    return faixa;
}

QWidget* TfrmPrincipalTavro::criarFaixaPastaEmpresa()
{
    auto* faixa = new QWidget(tabGera);
    // The strip's 118 pixels hold the folder group at y 0, the entity group at y 47 (each 45 high)
    // and the status line at y 96.
    faixa->setFixedHeight(118);

    auto* grupoPasta = new QGroupBox(QStringLiteral(" Salvar Arquivo em: "), faixa);
    grupoPasta->setGeometry(8, 0, 613, 45);
    edCaminho = new QLineEdit(grupoPasta);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    edCaminho->setGeometry(8, 17, 569, 21);
    btnAbrir = botaoPequeno(grupoPasta, DesenharBotaoPasta(), "btnAbrir", 580, 16);

    auto* grupoEmpresa = new QGroupBox(
        QStringLiteral(" Entidade Contábil: (Deixe em branco para gerar os Arquivos Consolidados)"), faixa);
    grupoEmpresa->setGeometry(8, 47, 613, 45);
    edEmpresa = new QLineEdit(grupoEmpresa);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setGeometry(8, 17, 57, 21);
    btnEntidade = botaoPequeno(grupoEmpresa, DesenharBotaoLocalizar(), "btnEntidade", 68, 16);
    // nomeEmpresa returns this label's text, so the run sees ". . . " until the label is given a
    // name.
    lblNome = new QLabel(QStringLiteral(". . . "), grupoEmpresa);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setFont(fonte(QStringLiteral("Verdana"), 10, true));
    corTexto(lblNome, kNavy);
    lblNome->setGeometry(100, 17, 501, 21);

    // definirStatus replaces this text during a run.
    lblStatus = new QLabel(QStringLiteral("..."), faixa);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFont(fonte(QStringLiteral("Verdana"), 8, true));
    lblStatus->setGeometry(10, 96, 611, 18);
    return faixa;
}

QWidget* TfrmPrincipalTavro::criarAreaStatus()
{
    auto* area = new QWidget(tabGera);
    auto* linha = new QHBoxLayout(area);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);

    auto* coluna = new QWidget(area);
    // The list's column keeps a fixed width, and the stretch beside it takes the rest, so a wider
    // window does not widen the list.
    coluna->setFixedWidth(617);
    auto* pilha = new QVBoxLayout(coluna);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->setSpacing(0);

    lstStatus = new QTreeWidget(coluna);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setFrameShape(QFrame::NoFrame);
    lstStatus->setRootIsDecorated(false);
    lstStatus->setItemsExpandable(false);
    lstStatus->setUniformRowHeights(true);
    lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    lstStatus->setIconSize(QSize(16, 16));
    // Column 0 holds the file name; adicionarSubitemStatus writes columns 1 to 3 in turn.
    lstStatus->setColumnCount(4);
    lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"),
                                QStringLiteral("Data"), QStringLiteral("Tamanho")});
    // Without a stretched last section, the four columns keep their set widths, 594 pixels in all.
    lstStatus->header()->setStretchLastSection(false);
    lstStatus->header()->setSectionsMovable(false);
    const int larguras[] = {330, 75, 90, 99};
    for (int coluna = 0; coluna < 4; ++coluna)
        lstStatus->setColumnWidth(coluna, larguras[coluna]);
    pilha->addWidget(lstStatus, 1);
    pilha->addWidget(criarLegenda());
    linha->addWidget(coluna);
    linha->addStretch(1);
    return area;
}

QWidget* TfrmPrincipalTavro::criarLegenda()
{
    auto* legenda = new QWidget(tabGera);
    legenda->setObjectName(QStringLiteral("pnlLegenda"));
    legenda->setFixedHeight(22);
    auto* linha = new QHBoxLayout(legenda);
    linha->setContentsMargins(2, 3, 2, 3);
    linha->setSpacing(3);
    const struct {
        int imagem;
        const char* legenda;
    } entradas[] = {
        {EstadoGeradoSucesso, "Gerado com Sucesso"},
        {EstadoDadosIncorretos, "Dados incorretos no arquivo"},
        {EstadoSendoPreenchido, "Sendo Preenchido"},
        {EstadoNenhumaInformacao, "Nenhuma Informação Encontrada"},
    };
    for (const auto& entrada : entradas) {
        auto* imagem = new QLabel(legenda);
        imagem->setPixmap(DesenharImagemEstado(entrada.imagem));
        imagem->setFixedSize(16, 16);
        auto* texto = new QLabel(QString::fromUtf8(entrada.legenda), legenda);
        // Each caption's object name ends with its state picture's number.
        texto->setObjectName(QStringLiteral("lblLegenda%1").arg(entrada.imagem));
        texto->setFont(fonte(QStringLiteral("Arial"), 8));
        linha->addWidget(imagem);
        linha->addWidget(texto);
        linha->addSpacing(6);
    }
    linha->addStretch(1);
    return legenda;
}

QWidget* TfrmPrincipalTavro::criarFaixaGauges()
{
    auto* faixa = new QWidget(tabGera);
    faixa->setFixedHeight(35);
    pintarFundo(faixa, kTeal);
    auto* pilha = new QVBoxLayout(faixa);
    pilha->setContentsMargins(0, 0, 0, 1);
    pilha->setSpacing(0);
    // The loop takes the members' addresses, so both gauges are created and styled alike; only
    // their object names are set apart, after the loop.
    for (auto** gauge : {&GParte, &GTodos}) {
        *gauge = new platform::ui::Gauge(faixa);
        (*gauge)->setFixedHeight(17);
        (*gauge)->setFont(fonte(QStringLiteral("Tahoma"), 8, true));
        (*gauge)->setBackColor(kTeal);
        (*gauge)->setForeColor(QColor(64, 200, 200));
        corTexto(*gauge, Qt::black);
        (*gauge)->setMinimum(0);
        (*gauge)->setMaximum(100);
        (*gauge)->setProgress(0);
        pilha->addWidget(*gauge);
    }
    GParte->setObjectName(QStringLiteral("GParte"));
    GTodos->setObjectName(QStringLiteral("GTodos"));
    return faixa;
}

QWidget* TfrmPrincipalTavro::criarFaixaBotoes()
{
    auto* faixa = new QFrame(tabGera);
    faixa->setFixedHeight(48);
    faixa->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(3, 2, 3, 2);
    linha->setSpacing(2);
    btnGeraArq =
        botaoComando(faixa, QStringLiteral("Gerar Arquivos"), DesenharBotaoGerarArquivos(), "btnGeraArq");
    BitParar = botaoComando(faixa, QStringLiteral("Cancelar"), DesenharBotaoCancelar(), "BitParar");
    btnVisualizar =
        botaoComando(faixa, QStringLiteral("Visualizar Erros"), DesenharBotaoVisualizar(), "btnVisualizar");
    // The button stays hidden until the run calls mostrarVisualizar(true).
    btnVisualizar->setVisible(false);
    linha->addWidget(btnGeraArq);
    linha->addWidget(BitParar);
    linha->addWidget(btnVisualizar);
    linha->addStretch(1);
    return faixa;
}

QFrame* TfrmPrincipalTavro::criarBarraStatus()
{
    StatusBar1 = new QFrame(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    auto* linha = new QHBoxLayout(StatusBar1);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(2);
    // A width of 0 means that panel gets no fixed width and a stretch of 1, so panel 3 takes
    // whatever width is left. Panels go into StatusBar1Panels in this order, 0 to 3.
    const int larguras[] = {139, 260, 110, 0};
    for (int i = 0; i < 4; ++i) {
        auto* painel = new QLabel(StatusBar1);
        painel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        painel->setAlignment(Qt::AlignCenter);
        painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (larguras[i] > 0)
            painel->setFixedWidth(larguras[i]);
        linha->addWidget(painel, larguras[i] > 0 ? 0 : 1);
        StatusBar1Panels.append(painel);
    }
    return StatusBar1;
}
