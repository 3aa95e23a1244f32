#pragma once

#include <QColor>
#include <QWidget>

namespace platform::ui {

// A horizontal progress bar with its percentage written over it. The progress always stays
// within minimum and maximum. It is fed once per source row of a file that may have a million
// rows, so it asks for a repaint only when the percentage it shows changes.
class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int progress() const { return progress_; }

    void setMinimum(int value);
    void setMaximum(int value);
    void setProgress(int value);
    void addProgress(int step);

    // Whole percent done, rounded down; 0 when the range is empty.
    int percentDone() const;

    QColor foreColor() const { return foreColor_; }
    QColor backColor() const { return backColor_; }
    void setForeColor(const QColor& color);
    void setBackColor(const QColor& color);

    // How many times the bar asked to be repainted (the cost of feeding it row by row).
    int repaintRequests() const { return repaintRequests_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed(int previousPercent);

    int minimum_ = 0;
    int maximum_ = 100;
    int progress_ = 0;
    int repaintRequests_ = 0;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
};

} // namespace platform::ui
