#pragma once

class QObject;

namespace platform {

// Turns an end signal (platform/rtl/EndSignalWatcher.h) into the end of the program once an event
// loop runs, a modal one included: it closes the modal windows (again whenever a new one opens)
// and asks the application to end. `parent` (the application) owns what watches for it. Does
// nothing unless the handlers are installed.
void watchEndSignals(QObject* parent);

} // namespace platform
