#pragma once

#include <functional>

namespace platform {

// "The program ends at once": by default the process exits with the code. Tests install a
// handler that throws instead, so they can watch the end without losing their own process.
[[noreturn]] void endProgramNow(int exitCode);

using ProgramEndHandler = std::function<void(int exitCode)>;
// Installs a handler (an empty one restores the default) and returns the previous one.
ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler);

} // namespace platform
