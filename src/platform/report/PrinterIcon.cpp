/*
 * Builds the print button's icon: the desktop theme's document-print icon when the theme has one,
 * otherwise a printer painted at 16, 24 and 32 pixels, so buttons of different sizes each get a
 * sharp picture.
 */
#include "platform/report/PrinterIcon.h"

#include <QPainter>
#include <QPixmap>

namespace platform::report {
namespace {

// Paper going in at the top, the printer's body, and a printed sheet coming out in front.
QPixmap drawnPrinter(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter paint(&picture);
    paint.setRenderHint(QPainter::Antialiasing);
    // The drawing is on a 16-unit grid, and scaling by size/16 fits it to each pixmap: at 32
    // pixels every unit is two pixels.
    paint.scale(size / 16.0, size / 16.0);
    paint.setPen(QPen(QColor(50, 50, 50), 0.8));
    paint.setBrush(Qt::white);
    paint.drawRect(QRectF(4, 1, 8, 5));
    paint.setBrush(QColor(150, 150, 150));
    paint.drawRoundedRect(QRectF(1, 5.5, 14, 6.5), 1, 1);
    paint.setBrush(QColor(0, 160, 0));
    paint.setPen(Qt::NoPen);
    paint.drawEllipse(QRectF(12, 7, 1.5, 1.5));
    paint.setPen(QPen(QColor(50, 50, 50), 0.8));
    paint.setBrush(Qt::white);
    paint.drawRect(QRectF(4, 9.5, 8, 5.5));
    paint.setPen(QPen(QColor(0, 0, 160), 0.8));
    paint.drawLine(QPointF(5.5, 11.5), QPointF(10.5, 11.5));
    paint.drawLine(QPointF(5.5, 13.3), QPointF(9.5, 13.3));
    return picture;
}

} // namespace

QIcon printerIcon()
{
    QIcon drawn;
    for (const int size : {16, 24, 32})
        drawn.addPixmap(drawnPrinter(size));
    return QIcon::fromTheme(QStringLiteral("document-print"), drawn);
}

} // namespace platform::report
