#pragma once

#include <chrono>

namespace platform {

// Defined in platform/rtl/LockedFile.cpp, ten seconds in the program: how long a writer waits for
// a settings file's lock before it gives up, shortened by a test that holds the lock for good.
extern std::chrono::milliseconds longestWaitForALockedFile;

} // namespace platform
