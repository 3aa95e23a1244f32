/*
 * Each object installs its handler through a platform setter, keeps the handler it replaced, and
 * puts that one back when destroyed.
 */
#include "support/MessageBoxRecorder.h"

namespace testing_support {

MessageBoxRecorder::MessageBoxRecorder()
{
    // Each box is recorded before the action runs, then answered with IDOK.
    previous_ = platform::setMessageBoxObserver([this](const platform::MessageBoxRecord& box) {
        boxes_.append(box);
        if (action_)
            action_(box);
        return int(platform::IDOK);
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    platform::setMessageBoxObserver(std::move(previous_));
}

ProgramEndCatcher::ProgramEndCatcher()
{
    // The exception unwinds out of whatever asked to end the process.
    previous_ = platform::setProgramEndHandler([](int exitCode) { throw ProgramEnded{exitCode}; });
}

ProgramEndCatcher::~ProgramEndCatcher()
{
    platform::setProgramEndHandler(std::move(previous_));
}

} // namespace testing_support
