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

QString messageBoxText(const QString& text)
{
    // CR LF is the one line break a Windows text ends its lines with; a CR alone also breaks
    // the line, so "\r\r" leaves an empty line between.
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\r')) {
            shown.append(text.at(i));
            continue;
        }
        shown.append(QLatin1Char('\n'));
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
    }
    return shown;
}

int messageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    if (observerSlot())
        return observerSlot()(MessageBoxRecord{owner, text, caption, flags});

    QWidget* parent = owner ? owner : QApplication::activeWindow();
    QMessageBox box(iconFor(flags), caption, messageBoxText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

MessageBoxObserver setMessageBoxObserver(MessageBoxObserver observer)
{
    return std::exchange(observerSlot(), std::move(observer));
}

} // namespace platform
