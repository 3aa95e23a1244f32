#pragma once

#include <QAbstractNativeEventFilter>

namespace platform {

// A window that another client destroys (a window manager's forced close, `xdotool windowclose`)
// is gone from the screen while the toolkit still counts it as shown, and the toolkit says nothing
// of it: the program would live on, unseen, with its database open. This filter closes such a
// window as its close box would, so the program goes the way it goes when the user closes it.
// It looks at X11 events only; other platforms never destroy a window behind the program's back.
class DestroyedWindows final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace platform
