/*
 * Draws every picture of the program at run time with QPainter. The helpers place shapes on a grid
 * of sixteenths (or thirty-seconds) of the side, so a picture keeps its proportions at any size.
 * DesenharImagemEstado picks one of four state pictures by index, and ImagensEstado turns them
 * into 16-pixel icons. TDMImg's constructor fills eleven lists with those four pictures at sizes
 * from 16 to 48. The three document-stack buttons share folha and paint their own mark over its
 * coloured badge.
 */
#include "app/UImg.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

TDMImg* DMImg = nullptr;

namespace {

// The banner's background colour, darkened at its left end.
const QColor kTeal(0, 128, 128);

// A new pixmap's contents are undefined until filled. Filling it with transparency lets only the
// drawn shapes show.
QPixmap transparente(int largura, int altura)
{
    QPixmap pixmap(largura, altura);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A shield whose outline fills a side x side square.
QPainterPath escudo(qreal lado)
{
    // For side 16, the unit m is 1. The outline runs from the top (8, 0.5) to the shoulder (15,
    // 2.5), curves to the tip (8, 15.5) and back to (1, 2.5). Every point stays half a unit
    // inside, so pintarEscudo's one-unit pen reaches the edge without being cut.
    const qreal m = lado / 16.0;
    QPainterPath path;
    path.moveTo(8 * m, 0.5 * m);
    path.lineTo(15 * m, 2.5 * m);
    path.cubicTo(15 * m, 9 * m, 12.5 * m, 13 * m, 8 * m, 15.5 * m);
    path.cubicTo(3.5 * m, 13 * m, 1 * m, 9 * m, 1 * m, 2.5 * m);
    path.closeSubpath();
    return path;
}

void pintarEscudo(QPainter& p, qreal lado, const QColor& cor)
{
    // The fill runs diagonally, lighter at top-left and darker at bottom-right. The outline uses
    // an even darker shade of the same colour.
    QLinearGradient gradiente(0, 0, lado, lado);
    gradiente.setColorAt(0, cor.lighter(135));
    gradiente.setColorAt(1, cor.darker(125));
    p.setPen(QPen(cor.darker(170), lado / 16.0));
    p.setBrush(gradiente);
    p.drawPath(escudo(lado));
}

void pintarCampoTexto(QPainter& p, qreal lado)
{
    const qreal m = lado / 16.0;
    p.setPen(QPen(QColor(70, 90, 120), m));
    p.setBrush(Qt::white);
    // A white rounded field 15 x 9 units, a grey line standing for text, and a text cursor at x
    // 9.5.
    p.drawRoundedRect(QRectF(0.5 * m, 3.5 * m, 15 * m, 9 * m), m, m);
    p.setPen(QPen(QColor(150, 160, 170), m));
    p.drawLine(QPointF(2.5 * m, 8 * m), QPointF(7 * m, 8 * m));
    p.setPen(QPen(Qt::black, 1.2 * m));
    p.drawLine(QPointF(9.5 * m, 5 * m), QPointF(9.5 * m, 11 * m));
    p.drawLine(QPointF(8.5 * m, 5 * m), QPointF(10.5 * m, 5 * m));
    p.drawLine(QPointF(8.5 * m, 11 * m), QPointF(10.5 * m, 11 * m));
}

QPixmap folha(int lado, const QColor& marca)
{
    QPixmap pixmap = transparente(lado, lado);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For side 32, the unit is one pixel, and the badge marks drawn later use pixel coordinates
    // that rely on this.
    const qreal m = lado / 32.0;
    // Pages are drawn from the back (i = 2) to the front. Each step back shifts a page 2.5 units
    // right and 1.5 down, so the white front page covers the others, which peek out right and
    // below.
    for (int i = 2; i >= 0; --i) {
        const QRectF pagina(5 * m + i * 2.5 * m, 2 * m + i * 1.5 * m, 18 * m, 24 * m);
        p.setPen(QPen(QColor(90, 90, 90), m));
        p.setBrush(i == 0 ? QColor(Qt::white) : QColor(225, 230, 235));
        p.drawRect(pagina);
    }
    p.setPen(QPen(QColor(120, 140, 160), m));
    for (int linha = 0; linha < 5; ++linha)
        p.drawLine(QPointF(8 * m, (8 + linha * 3.5) * m), QPointF(20 * m, (8 + linha * 3.5) * m));
    p.setPen(Qt::NoPen);
    p.setBrush(marca);
    // Drawn last, the badge (17 to 30 units) covers the pages' lower-right corner; its centre is
    // at 23.5.
    p.drawEllipse(QRectF(17 * m, 17 * m, 13 * m, 13 * m));
    return pixmap;
}

} // namespace

QPixmap DesenharImagemEstado(int indice, int lado)
{
    QPixmap pixmap = transparente(lado, lado);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = lado / 16.0;
    // Any index other than the four states falls to default and returns the blank transparent
    // pixmap.
    switch (indice) {
    case EstadoDadosIncorretos: {
        pintarEscudo(p, lado, QColor(240, 140, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The exclamation point: a rounded bar 2 units wide from 3.5 to 10, with a dot from 11 to
        // 13.
        p.drawRoundedRect(QRectF(7 * m, 3.5 * m, 2 * m, 6.5 * m), m, m);
        p.drawEllipse(QRectF(7 * m, 11 * m, 2 * m, 2 * m));
        break;
    }
    case EstadoGeradoSucesso: {
        pintarEscudo(p, lado, QColor(40, 160, 60));
        QPen pen(Qt::white, 2 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath visto;
        visto.moveTo(4.5 * m, 7.5 * m);
        visto.lineTo(7 * m, 10.5 * m);
        visto.lineTo(11.5 * m, 4.5 * m);
        p.drawPath(visto);
        break;
    }
    case EstadoSendoPreenchido:
        pintarCampoTexto(p, lado);
        break;
    case EstadoNenhumaInformacao: {
        pintarEscudo(p, lado, QColor(210, 35, 35));
        QPen pen(Qt::white, 2 * m, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(5.5 * m, 4.5 * m), QPointF(10.5 * m, 10 * m));
        p.drawLine(QPointF(10.5 * m, 4.5 * m), QPointF(5.5 * m, 10 * m));
        break;
    }
    default:
        break;
    }
    return pixmap;
}

QList<QIcon> ImagensEstado()
{
    QList<QIcon> icones;
    // Drawn at the default 16 pixels, in state order, so list position equals status code.
    for (int i = 0; i < 4; ++i)
        icones.append(QIcon(DesenharImagemEstado(i)));
    return icones;
}

QPixmap DesenharBanner()
{
    // Not cleared to transparency, because the gradient below fills every pixel.
    QPixmap pixmap(611, 68);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 611, 0);
    fundo.setColorAt(0, kTeal.darker(140));
    fundo.setColorAt(0.55, QColor(10, 40, 40));
    fundo.setColorAt(1, Qt::black);
    p.fillRect(pixmap.rect(), fundo);

    // Three rising bars: the accounts that the files carry.
    const QColor barras[] = {QColor(0, 170, 170), QColor(0, 200, 200), QColor(120, 230, 230)};
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(18 + i * 14, 50 - i * 12, 10, 12 + i * 12), barras[i]);

    QFont titulo(QStringLiteral("Liberation Sans"));
    titulo.setPixelSize(30);
    titulo.setBold(true);
    p.setFont(titulo);
    p.setPen(Qt::white);
    p.drawText(QPointF(70, 36), QStringLiteral("TAVRO"));
    QFont subtitulo(QStringLiteral("Liberation Sans"));
    subtitulo.setPixelSize(13);
    subtitulo.setBold(true);
    p.setFont(subtitulo);
    p.setPen(QColor(120, 230, 230));
    p.drawText(QPointF(72, 56), QStringLiteral("ARQUIVO DIGITAL"));
    p.setPen(QPen(QColor(0, 170, 170), 1));
    p.drawLine(QPointF(190, 12), QPointF(190, 56));
    return pixmap;
}

QPixmap DesenharBotaoSair()
{
    QPixmap pixmap = transparente(36, 36);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre is offset to (14, 12), up and left of the circle's centre, giving a
    // highlight there.
    QRadialGradient brilho(14, 12, 20);
    brilho.setColorAt(0, QColor(240, 90, 90));
    brilho.setColorAt(1, QColor(150, 20, 20));
    p.setPen(QPen(QColor(90, 10, 10), 1.5));
    p.setBrush(brilho);
    p.drawEllipse(QRectF(2, 2, 32, 32));
    QPen pen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. The arc starts at 120° and spans 300°, ending at 60°,
    // which leaves a 60° gap at the top. The line at x 18 goes through that gap.
    p.drawArc(QRectF(10, 10, 16, 16), 120 * 16, 300 * 16);
    p.drawLine(QPointF(18, 7), QPointF(18, 17));
    return pixmap;
}

QPixmap DesenharBotaoGera()
{
    return folha(64, QColor(0, 200, 200));
}

QPixmap DesenharBotaoGerarArquivos()
{
    QPixmap pixmap = folha(32, QColor(40, 160, 60));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A down arrow centred on the badge at x 23.5, ending at 27.5, inside the badge's bottom at
    // 30.
    p.drawLine(QPointF(23.5, 19.5), QPointF(23.5, 27.5));
    p.drawLine(QPointF(20, 24), QPointF(23.5, 27.5));
    p.drawLine(QPointF(27, 24), QPointF(23.5, 27.5));
    return pixmap;
}

QPixmap DesenharBotaoCancelar()
{
    QPixmap pixmap = transparente(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 10, 10), 1.5));
    p.setBrush(QColor(210, 35, 35));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
    return pixmap;
}

QPixmap DesenharBotaoVisualizar()
{
    QPixmap pixmap = folha(32, QColor(240, 140, 20));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    // A white exclamation point on the badge: a stroke from 20 to 24.5 and a dot at 27.5.
    p.drawLine(QPointF(23.5, 20), QPointF(23.5, 24.5));
    p.drawPoint(QPointF(23.5, 27.5));
    return pixmap;
}

QPixmap DesenharBotaoPasta()
{
    QPixmap pixmap = transparente(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath pasta;
    pasta.moveTo(1.5, 3.5);
    pasta.lineTo(6, 3.5);
    pasta.lineTo(7.5, 5);
    pasta.lineTo(14.5, 5);
    pasta.lineTo(14.5, 13.5);
    pasta.lineTo(1.5, 13.5);
    pasta.closeSubpath();
    p.drawPath(pasta);
    p.setBrush(QColor(250, 220, 120));
    p.drawRect(QRectF(1.5, 7, 13, 6.5));
    return pixmap;
}

QPixmap DesenharBotaoLocalizar()
{
    QPixmap pixmap = transparente(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 90), 1.5));
    p.setBrush(QColor(200, 230, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(90, 60, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return pixmap;
}

TDMImg::TDMImg()
{
    // One side per list, eleven in all: three each of 16, 24 and 32, then two of 48. List i holds
    // state k's picture at position k.
    const int lados[] = {16, 16, 16, 24, 24, 24, 32, 32, 32, 48, 48};
    for (std::size_t i = 0; i < listas.size(); ++i) {
        listas[i].tamanho = QSize(lados[i], lados[i]);
        for (int estado = 0; estado < 4; ++estado)
            listas[i].imagens.append(DesenharImagemEstado(estado, lados[i]));
    }
}
