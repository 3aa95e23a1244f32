/*
 * Ends the process through a replaceable handler kept in one function-local static, which
 * setProgramEndHandler swaps.
 */
#include "platform/rtl/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {
ProgramEndHandler& handlerSlot()
{
    static ProgramEndHandler handler;
    return handler;
}
} // namespace

void endProgramNow(int exitCode)
{
    if (handlerSlot())
        handlerSlot()(exitCode);
    // A handler that returns normally falls through to here; _Exit skips atexit handlers and
    // static destructors, hence the explicit flush.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler)
{
    return std::exchange(handlerSlot(), std::move(handler));
}

} // namespace platform
