/*
 * Keeps minimum, maximum and progress in order on every setter, and repaints only when the whole
 * percentage changes, counting each such request.
 */
#include "platform/ui/Gauge.h"

#include <QPainter>
#include <algorithm>

namespace platform::ui {

Gauge::Gauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int Gauge::percentDone() const
{
    // Widened to 64 bits because maximum minus minimum can exceed int, for example INT_MAX minus
    // INT_MIN.
    const qint64 range = qint64(maximum_) - minimum_;
    if (range <= 0)
        return 0;
    // The product also needs 64 bits: with a range of 0..200 and progress 99 this gives 9900 / 200
    // = 49.
    return int((qint64(progress_) - minimum_) * 100 / range);
}

void Gauge::setMinimum(int value)
{
    const int before = percentDone();
    minimum_ = value;
    // Raising the minimum past the maximum drags the maximum up with it; the progress is then
    // clamped into the new range.
    maximum_ = std::max(maximum_, minimum_);
    progress_ = std::clamp(progress_, minimum_, maximum_);
    changed(before);
}

void Gauge::setMaximum(int value)
{
    const int before = percentDone();
    maximum_ = value;
    minimum_ = std::min(minimum_, maximum_);
    progress_ = std::clamp(progress_, minimum_, maximum_);
    changed(before);
}

void Gauge::setProgress(int value)
{
    const int before = percentDone();
    progress_ = std::clamp(value, minimum_, maximum_);
    changed(before);
}

void Gauge::addProgress(int step)
{
    // Summed in 64 bits so that a large step cannot overflow int before it is clamped.
    setProgress(int(std::clamp<qint64>(qint64(progress_) + step, minimum_, maximum_)));
}

void Gauge::setForeColor(const QColor& color)
{
    foreColor_ = color;
    update();
}

void Gauge::setBackColor(const QColor& color)
{
    backColor_ = color;
    update();
}

void Gauge::changed(int previousPercent)
{
    if (percentDone() == previousPercent)
        return;
    ++repaintRequests_;
    update();
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, backColor_);
    const int percent = percentDone();
    // The filled width follows the rounded-down percentage, so 49% of 200 pixels gives 98.
    const int filled = box.width() * percent / 100;
    painter.fillRect(QRect(box.left(), box.top(), filled, box.height()), foreColor_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("%1%").arg(percent));
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

} // namespace platform::ui
