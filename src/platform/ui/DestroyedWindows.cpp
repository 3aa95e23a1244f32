#include "platform/ui/DestroyedWindows.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// The X11 protocol's DestroyNotify event as XCB hands it over (xcb_destroy_notify_event_t).
constexpr std::uint8_t kDestroyNotify = 17;
struct DestroyNotifyEvent {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};

} // namespace

bool DestroyedWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    DestroyNotifyEvent event = {};
    std::memcpy(&event, message, sizeof event);
    // The top bit says the event was sent by another client; the destruction is real either way.
    if ((event.responseType & 0x7f) != kDestroyNotify)
        return false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->testAttribute(Qt::WA_WState_Created) && window->internalWinId() == event.window) {
            // Queued: the close box's handlers may open boxes and run event loops of their own.
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
            break;
        }
    }
    return false;
}

} // namespace platform
