#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace platform::ui {

// One group of a GroupBar: a caption over a coloured body holding the group's buttons. Groups
// stay open; there is nothing to fold.
class GroupBarGroup : public QWidget {
    Q_OBJECT
public:
    GroupBarGroup(const QString& caption, QWidget* parent);

    QString caption() const;
    QLabel* captionLabel() const { return caption_; }

    // The group takes ownership of the button and stacks it under the ones before.
    void addItem(QAbstractButton* button);
    const QList<QAbstractButton*>& items() const { return items_; }

    void setBodyColor(const QColor& color);
    QColor bodyColor() const { return bodyColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* caption_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    QList<QAbstractButton*> items_;
    QColor bodyColor_ = QColor(0, 128, 128);
};

// A side bar of groups over a vertical colour gradient.
class GroupBar : public QWidget {
    Q_OBJECT
public:
    explicit GroupBar(QWidget* parent = nullptr);

    GroupBarGroup* addGroup(const QString& caption);
    const QList<GroupBarGroup*>& groups() const { return groups_; }

    void setGradient(const QColor& top, const QColor& bottom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* layout_;
    QList<GroupBarGroup*> groups_;
    QColor top_ = QColor(0, 128, 128);
    QColor bottom_ = Qt::black;
};

} // namespace platform::ui
