/*
 * Sets up end-signal watching and the destroyed-window filter when the application is built, and
 * turns each exception that escapes event delivery into an error box captioned with the title.
 */
#include "platform/ui/Application.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/EndSignals.h"
#include "platform/ui/MessageBox.h"

#include <QTimer>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    watchEndSignals(this);
    installNativeEventFilter(&destroyedWindows_);
}

Application::~Application()
{
    // The filter is a member, so it is unregistered here, before it is destroyed ahead of the
    // QApplication base.
    removeNativeEventFilter(&destroyedWindows_);
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
    }
    // Reached only after an exception was shown: the event counts as not handled.
    return false;
}

QString defaultErrorBoxText(const QString& message)
{
    // Compared by code point: "Done" becomes "Done.", while "Done." and "Done!" stay as they are.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void Application::showException(const std::exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return;
    messageBox(nullptr, defaultErrorBoxText(exceptionMessage(error)), title_, MB_ICONERROR);
}

void Application::terminate()
{
    terminated_ = true;
    // The request is honoured by the loop once the running handler has returned.
    QTimer::singleShot(0, this, [] { QCoreApplication::quit(); });
}

void Application::processMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform
