#pragma once

#include "platform/rtl/ProgramEnd.h"
#include "platform/ui/MessageBox.h"

#include <QList>
#include <functional>

namespace testing_support {

// Records every message box while it lives and answers each with OK, so no test ever blocks.
// An optional action runs inside each box (for instance to look at the window behind it).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const QList<platform::MessageBoxRecord>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }
    void onEachBox(std::function<void(const platform::MessageBoxRecord&)> action)
    {
        action_ = std::move(action);
    }

private:
    QList<platform::MessageBoxRecord> boxes_;
    std::function<void(const platform::MessageBoxRecord&)> action_;
    platform::MessageBoxObserver previous_;
};

// Thrown instead of ending the process while a ProgramEndCatcher lives.
struct ProgramEnded {
    int exitCode;
};

class ProgramEndCatcher {
public:
    ProgramEndCatcher();
    ~ProgramEndCatcher();
    ProgramEndCatcher(const ProgramEndCatcher&) = delete;
    ProgramEndCatcher& operator=(const ProgramEndCatcher&) = delete;

private:
    platform::ProgramEndHandler previous_;
};

} // namespace testing_support
