#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace platform {
namespace {
MessageBoxObserver& observerSlot()
{
    static MessageBoxObserver observer;
    return observer;
}

QMessageBox::Icon iconFor(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

int messageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    if (observerSlot())
        return observerSlot()(MessageBoxRecord{owner, text, caption, flags});

    QWidget* parent = owner ? owner : QApplication::activeWindow();
    QMessageBox box(iconFor(flags), caption, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

MessageBoxObserver setMessageBoxObserver(MessageBoxObserver observer)
{
    return std::exchange(observerSlot(), std::move(observer));
}

} // namespace platform
