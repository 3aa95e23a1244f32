#pragma once

#include "platform/ui/DestroyedWindows.h"

#include <QApplication>
#include <QString>
#include <exception>

namespace platform {

// The application object: its title captions the default error box, and every exception that an
// event handler lets through is caught here and shown in that box, so the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* instance();

    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The default error box for an exception nobody caught (nothing for EAbort).
    void showException(const std::exception& error);

    // Asks the program to end; it takes effect once control is back in the message loop.
    void terminate();
    bool terminated() const { return terminated_; }

    // Lets the application handle the window messages that are waiting.
    static void processMessages();

private:
    QString title_;
    bool terminated_ = false;
    DestroyedWindows destroyedWindows_;
};

// The default error box's text: the message, with a full stop added when its last character is
// above ".".
QString defaultErrorBoxText(const QString& message);

} // namespace platform
