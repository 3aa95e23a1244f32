#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Flags and answers as the program's message boxes name them.
enum MessageBoxFlags : int {
    MB_OK = 0,
    MB_ICONERROR = 16,
    MB_ICONWARNING = 48,
    MB_ICONINFORMATION = 64,
};
enum MessageBoxAnswer : int { IDOK = 1 };

struct MessageBoxRecord {
    QWidget* owner = nullptr;
    QString text; // as the program passed it ("\r" not yet turned into line breaks)
    QString caption;
    int flags = 0;
};

// The text as a box shows it: "\r\n", "\r" and "\n" each become one line break.
QString messageBoxText(const QString& text);

// Shows a modal box with an OK button and returns the answer. "\r" in the text is a line break.
// With no owner the box belongs to the application's active window.
int messageBox(QWidget* owner, const QString& text, const QString& caption, int flags);

// Tests install an observer: every box is handed to it instead of being shown, and its answer
// is returned. An empty observer shows boxes again. Returns the previous observer.
using MessageBoxObserver = std::function<int(const MessageBoxRecord&)>;
MessageBoxObserver setMessageBoxObserver(MessageBoxObserver observer);

} // namespace platform
