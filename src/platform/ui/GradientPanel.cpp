/*
 * Paints its whole area with a linear gradient from the begin colour to the end colour, along the
 * top edge or down the left edge; each setter schedules a repaint.
 */
#include "platform/ui/GradientPanel.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform {

GradientPanel::GradientPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientPanel::setColors(const QColor& begin, const QColor& end)
{
    begin_ = begin;
    end_ = end;
    update();
}

void GradientPanel::setDirection(Direction direction)
{
    direction_ = direction;
    update();
}

void GradientPanel::paintEvent(QPaintEvent*)
{
    const QRectF area = rect();
    const QPointF finish = direction_ == Direction::LeftToRight ? area.topRight() : area.bottomLeft();
    QLinearGradient gradient(area.topLeft(), finish);
    gradient.setColorAt(0, begin_);
    gradient.setColorAt(1, end_);
    // The gradient covers every pixel, which the opaque-paint attribute relies on.
    QPainter(this).fillRect(area, gradient);
}

} // namespace platform
