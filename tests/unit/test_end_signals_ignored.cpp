// A signal the program was started with ignored (SIGHUP under nohup) stays ignored, also after the
// handlers are put back; the others get the program's handler, and SIGPIPE always does. Its own
// executable: the signal dispositions belong to the whole process.
#include "platform/rtl/EndSignalWatcher.h"
#include "support/SinaisPadrao.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

bool ignored(int signal)
{
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == SIG_IGN;
}

TEST(EndSignalsIgnoredAtStart, StayIgnoredWhileTheOthersAreTheProgramsOwn)
{
    // Whatever this test was started with (a background job of a shell ignores SIGINT): SIGHUP
    // ignored as under nohup, the others at their defaults.
    testing_support::sinaisDeFimPadrao();
    ::signal(SIGHUP, SIG_IGN);
    platform::installEndSignalHandlers();
    EXPECT_TRUE(ignored(SIGHUP));
    EXPECT_FALSE(platform::endSignalHandlerInstalled(SIGHUP));
    EXPECT_TRUE(platform::endSignalHandlerInstalled(SIGTERM));
    EXPECT_TRUE(platform::endSignalHandlerInstalled(SIGINT));

    // What a library installs over them when it loads is undone the same way.
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    platform::restoreEndSignalHandlers();
    EXPECT_TRUE(ignored(SIGHUP));
    EXPECT_TRUE(platform::endSignalHandlerInstalled(SIGTERM));
}

// SIGPIPE is the program's own whatever it was started with or a library set: neither the default
// (the end) nor an ignore that the processes it starts would inherit.
TEST(EndSignalsIgnoredAtStart, BrokenPipesAreTheProgramsOwnWhateverCameBefore)
{
    ::signal(SIGPIPE, SIG_IGN);
    platform::installEndSignalHandlers();
    EXPECT_TRUE(platform::brokenPipeHandlerInstalled());
    ::signal(SIGPIPE, SIG_DFL);
    platform::restoreEndSignalHandlers();
    EXPECT_TRUE(platform::brokenPipeHandlerInstalled());
}

} // namespace
