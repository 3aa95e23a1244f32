/*
 * Builds a side bar whose groups stack from the top above a trailing stretch, each group a
 * gradient caption strip over a solid body that holds its centred buttons. Both widgets paint
 * their own backgrounds, and a group's caption gradient is derived from its body colour.
 */
#include "platform/ui/GroupBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

GroupBarGroup::GroupBarGroup(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(new QLabel(caption, this)), body_(new QWidget(this)),
      bodyLayout_(new QVBoxLayout(body_))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    caption_->setObjectName(QStringLiteral("groupCaption"));
    caption_->setFixedHeight(24);
    caption_->setContentsMargins(6, 0, 6, 0);
    caption_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    QFont captionFont = caption_->font();
    captionFont.setBold(true);
    caption_->setFont(captionFont);
    QPalette captionPalette = caption_->palette();
    // White caption text, drawn over the caption gradient that paintEvent fills beneath the label.
    captionPalette.setColor(QPalette::WindowText, Qt::white);
    caption_->setPalette(captionPalette);

    bodyLayout_->setContentsMargins(6, 6, 6, 6);
    bodyLayout_->setSpacing(4);
    bodyLayout_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    layout->addWidget(caption_);
    layout->addWidget(body_);
}

QString GroupBarGroup::caption() const
{
    return caption_->text();
}

void GroupBarGroup::addItem(QAbstractButton* button)
{
    // Reparenting makes the group delete the button along with itself.
    button->setParent(body_);
    bodyLayout_->addWidget(button, 0, Qt::AlignHCenter);
    items_.append(button);
}

void GroupBarGroup::setBodyColor(const QColor& color)
{
    bodyColor_ = color;
    update();
}

void GroupBarGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect head = caption_->geometry();
    QLinearGradient headGradient(head.topLeft(), head.bottomLeft());
    // The caption runs from 130% lighter to 160% darker than the body colour, top to bottom.
    headGradient.setColorAt(0, bodyColor_.lighter(130));
    headGradient.setColorAt(1, bodyColor_.darker(160));
    painter.fillRect(head, headGradient);
    painter.fillRect(body_->geometry(), bodyColor_);
}

GroupBar::GroupBar(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(4);
    layout_->addStretch(1);
}

GroupBarGroup* GroupBar::addGroup(const QString& caption)
{
    auto* group = new GroupBarGroup(caption, this);
    // Inserted before the last item, the stretch added in the constructor, so groups stay packed
    // at the top in the order they were added.
    layout_->insertWidget(layout_->count() - 1, group);
    groups_.append(group);
    return group;
}

void GroupBar::setGradient(const QColor& top, const QColor& bottom)
{
    top_ = top;
    bottom_ = bottom;
    update();
}

void GroupBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0, top_);
    gradient.setColorAt(1, bottom_);
    painter.fillRect(rect(), gradient);
}

} // namespace platform::ui
