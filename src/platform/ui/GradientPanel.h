#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A panel filled with a two-colour gradient; child widgets (usually transparent labels) sit on it.
class GradientPanel : public QWidget {
    Q_OBJECT
public:
    enum class Direction { LeftToRight, TopToBottom };

    explicit GradientPanel(QWidget* parent = nullptr);

    void setColors(const QColor& begin, const QColor& end);
    QColor beginColor() const { return begin_; }
    QColor endColor() const { return end_; }

    void setDirection(Direction direction);
    Direction direction() const { return direction_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor begin_ = Qt::white;
    QColor end_ = Qt::black;
    Direction direction_ = Direction::LeftToRight;
};

} // namespace platform
