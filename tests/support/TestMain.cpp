// Every test executable runs with a real application object under the offscreen platform, so
// windows, message boxes and the default error box behave as in the program.
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv);
    platform::loadFormatSettingsFromSystem();
    return RUN_ALL_TESTS();
}
