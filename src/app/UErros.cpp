/*
 * Builds the inconsistency-report window and shows it modally. The constructor stacks three sunken
 * panels (the gradient title strip, the memo, the button bar) and then sets up the printable
 * report, keeping pointers to its four header labels and its detail memo. MostrarFrmErros creates
 * the window and publishes it in FrmErros only while it is open. It loads the text with CR LF
 * pairs turned into line feeds and frees the window once exec returns. "Imprimir" reads the client
 * anew and fills the header labels before printing. The report's beforePrint hook copies the
 * memo's current text, so any edits the user made are printed.
 */
#include "app/UErros.h"

#include "app/UPrincipalTavro.h"

#include "platform/ui/Application.h"
#include "platform/ui/GradientPanel.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

using platform::report::ReportFont;
using platform::report::TextPlacement;

// Set and cleared only by the Publicar guard in MostrarFrmErros.
TFrmErros* FrmErros = nullptr;

namespace {

// Printer font names for the header labels; the detail memo uses Courier New instead.
const QString draft10cpi = QStringLiteral("Draft 10cpi");
const QString roman20cpi = QStringLiteral("Roman 20cpi");

// Packs a position in millimetres and a font into the placement form that every element in
// criarRelatorio is given.
TextPlacement at(double leftMm, double topMm, const ReportFont& font)
{
    TextPlacement placement;
    placement.leftMm = leftMm;
    placement.topMm = topMm;
    placement.font = font;
    return placement;
}

// The frame all three panels share: a styled sunken border one pixel wide, with no layout of its
// own.
QFrame* painelRebaixado(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

// The button pictures: a printer and an open door with an arrow leaving it.
QIcon figuraImprimir()
{
    // Drawn from the back: the paper tray on top first, then the grey body over its lower edge,
    // then the output sheet over the body.
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter paint(&picture);
    paint.setPen(QColor(40, 40, 40));
    paint.setBrush(Qt::white);
    paint.drawRect(5, 1, 10, 6);
    paint.setBrush(QColor(150, 150, 150));
    paint.drawRect(1, 7, 18, 8);
    paint.setBrush(Qt::white);
    paint.drawRect(5, 12, 10, 7);
    paint.setPen(QColor(0, 128, 128));
    paint.drawLine(7, 15, 13, 15);
    paint.drawLine(7, 17, 12, 17);
    return QIcon(picture);
}

QIcon figuraSair()
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter paint(&picture);
    paint.setPen(QColor(40, 40, 40));
    paint.setBrush(QColor(160, 100, 50));
    paint.drawRect(2, 1, 9, 18);
    paint.setPen(QPen(QColor(200, 0, 0), 2));
    paint.drawLine(8, 10, 18, 10);
    paint.drawLine(15, 7, 18, 10);
    paint.drawLine(15, 13, 18, 10);
    return QIcon(picture);
}

// The button bar has no layout, so positions are absolute. Top 8 plus height 35 leaves 5 pixels
// below in the 48-pixel panel.
QPushButton* botao(const QString& caption, const QIcon& picture, int left, QWidget* parent)
{
    auto* button = new QPushButton(picture, caption, parent);
    button->setGeometry(left, 8, 104, 35);
    button->setCursor(Qt::PointingHandCursor);
    button->setDefault(false);
    return button;
}

} // namespace

// The three panels must exist before the layout adds them. The screen centring runs last so that
// it uses the final 699 x 390 size.
TFrmErros::TFrmErros(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Relatório de Inconsistência"));
    // No system menu, no minimise, maximise or close box; the border still sizes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setBackgroundRole(QPalette::Button);
    resize(699, 390);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    criarPainelTitulo();
    criarPainelMemo();
    criarPainelBotoes();
    // Panel1 lives inside its sunken frame, so the frame goes into the layout. Only the memo panel
    // has stretch 1, so resizing changes just its height.
    layout->addWidget(Panel1->parentWidget());
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel2);

    // Tab moves Imprimir, then Sair, then the memo; the focus starts on Imprimir.
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, Memo1);
    BitBtn1->setFocus();

    criarRelatorio();

    // Centres the window on the screen's available area. Without a screen, it stays where the
    // window system places it.
    if (const QScreen* screen = this->screen())
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

TFrmErros::~TFrmErros() = default;

void TFrmErros::criarPainelTitulo()
{
    QFrame* frame = painelRebaixado(this);
    // With 1-pixel margins, the gradient strip is 32 pixels high. The title is placed by hand at y
    // 5 rather than through a layout.
    frame->setFixedHeight(34);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    Panel1 = new platform::GradientPanel(frame);
    Panel1->setColors(QColor(0x00, 0x80, 0x80), QColor(0x64, 0xB3, 0xB3));
    inner->addWidget(Panel1);

    Label2 = new QLabel(QStringLiteral("Relação de Erros da Exportação"), Panel1);
    QFont titleFont(QStringLiteral("MS Sans Serif"), 12);
    titleFont.setBold(true);
    Label2->setFont(titleFont);
    // The window's button-face background would make the label take the button text colour.
    Label2->setForegroundRole(QPalette::WindowText);
    QPalette white = Label2->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label2->setPalette(white);
    Label2->move(12, 5);
    Label2->adjustSize();
}

void TFrmErros::criarPainelBotoes()
{
    Panel2 = painelRebaixado(this);
    Panel2->setFixedHeight(48);
    Panel2->setFont(QFont(QStringLiteral("Verdana"), 8));
    BitBtn1 = botao(QStringLiteral("Imprimir"), figuraImprimir(), 12, Panel2);
    BitBtn2 = botao(QStringLiteral("Sair"), figuraSair(), 120, Panel2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmErros::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmErros::BitBtn2Click);
}

void TFrmErros::criarPainelMemo()
{
    Panel3 = painelRebaixado(this);
    auto* inner = new QVBoxLayout(Panel3);
    inner->setContentsMargins(1, 1, 1, 1);
    Memo1 = new QPlainTextEdit(Panel3);
    Memo1->setFont(QFont(QStringLiteral("Courier New"), 10));
    // Long lines wrap at a word boundary, or anywhere if they have to, so the horizontal scroll
    // bar is never needed. Tab leaves the memo instead of inserting a tab, which keeps the tab
    // order above.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    inner->addWidget(Memo1);
}

void TFrmErros::criarRelatorio()
{
    // The header labels are created here, but their texts are set in BitBtn1Click. Only the title
    // label gets a fixed caption.
    Relatorio.name = QStringLiteral("Report");

    auto& header = Relatorio.header;
    header.heightMm = 32.808;
    lblNome = &header.addLabel(at(14.023, 10.319, {draft10cpi, 12, true}));
    lblEndereco = &header.addLabel(at(14.023, 15.610, {roman20cpi, 8, false}));
    lblCGC = &header.addLabel(at(14.023, 20.108, {roman20cpi, 8, false}));
    lblExercicio = &header.addLabel(at(55.563, 19.050, {roman20cpi, 8, false}));
    header.addLabel(at(14.023, 24.606, {draft10cpi, 10, true}),
                    QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO TAVRO"));
    platform::report::PageNumberLabel pageNumber;
    // Assigns only the TextPlacement base part (position and font), leaving the page-number fields
    // to be set below.
    static_cast<TextPlacement&>(pageNumber) = at(175.684, 23.813, {roman20cpi, 8, false});
    // Right-aligned in a box from 175.684 mm, so the number ends at 185.738 mm.
    pageNumber.widthMm = 10.054;
    pageNumber.alignment = Qt::AlignRight;
    pageNumber.prefix = QStringLiteral("Página ");
    header.pageNumber = pageNumber;

    auto& detail = Relatorio.detail;
    detail.laidOutHeightMm = 24.606;
    // The memo starts 0.529 mm into the band and is 23.548 mm tall, ending at 24.077 mm. That
    // leaves 0.529 mm below it inside the 24.606 mm band.
    static_cast<TextPlacement&>(detail.memo) = at(10.054, 0.529, {QStringLiteral("Courier New"), 10, false});
    detail.memo.widthMm = 178.594;
    detail.memo.laidOutHeightMm = 23.548;
    ppMemo1 = &detail.memo;

    // The hook captures this; the report is a member, so it cannot outlive the window.
    Relatorio.beforePrint = [this] { RelatorioBeforePrint(); };
}

void TFrmErros::BitBtn1Click()
{
    try {
        // The client row is read at every press. Without a reader, the header shows empty texts.
        const DadosCliente cliente = LerCliente ? LerCliente() : DadosCliente{};
        lblExercicio->caption = QStringLiteral("Exercício: ") + Exercicio;
        lblNome->caption = cliente.nome;
        lblEndereco->caption = cliente.endereco;
        lblCGC->caption = cliente.cgc;
    } catch (const std::exception& error) {
        // The window stays open; the user may try again once the database answers.
        platform::Application::instance()->showException(error);
        return;
    }
    // Printing is outside the try, so a failure while printing is not handled here.
    Relatorio.print(this);
}

void TFrmErros::BitBtn2Click()
{
    close();
}

void TFrmErros::RelatorioBeforePrint()
{
    // Copied at print time, so text the user edited in the memo is what gets printed.
    ppMemo1->text = Memo1->toPlainText();
}

DadosCliente LerDadosCliente(platform::db::ClientDataSet& qrCliente)
{
    // The guard is declared before open, so the dataset is closed even if open or a field lookup
    // throws.
    struct Fechar {
        platform::db::ClientDataSet& dataset;
        ~Fechar() { dataset.close(); }
    } fechar{qrCliente};
    qrCliente.open();
    DadosCliente cliente;
    cliente.nome = qrCliente.fieldByName(QStringLiteral("CLNT1")).asString();
    cliente.endereco = qrCliente.fieldByName(QStringLiteral("ENDERE")).asString();
    cliente.cgc = qrCliente.fieldByName(QStringLiteral("CGC")).asString();
    return cliente;
}

// The key is accepted so QDialog never sees it and cannot reject.
void TFrmErros::keyPressEvent(QKeyEvent* event)
{
    // Esc would reject the dialog; this window closes only through "Sair".
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MostrarFrmErros(const QString& textoRelatorio, std::function<DadosCliente()> lerCliente,
                     const QString& exercicio)
{
    const auto janela = std::make_unique<TFrmErros>();
    // Declared after janela, so it is destroyed first: FrmErros becomes null before the window is
    // freed.
    struct Publicar {
        explicit Publicar(TFrmErros* janela) { FrmErros = janela; }
        ~Publicar() { FrmErros = nullptr; }
    } publicar(janela.get());
    janela->LerCliente = std::move(lerCliente);
    janela->Exercicio = exercicio;
    // Only CR LF pairs are replaced. Every such break becomes the single line feed that
    // toPlainText gives back for printing.
    janela->Memo1->setPlainText(
        QString(textoRelatorio).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    janela->exec();
}

void MostrarFrmErros(const QString& textoRelatorio)
{
    // The fiscal year is copied from mexer once, when the window opens. The client is read through
    // the captured window pointer at each print.
    TfrmPrincipalTavro* principal = frmPrincipalTavro;
    MostrarFrmErros(
        textoRelatorio, [principal] { return LerDadosCliente(principal->qrCliente); }, principal->mexer);
}
