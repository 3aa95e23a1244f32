/*
 * Checks the default error box. It tests when its text gains a final full stop, and that an
 * exception shows exactly one error-icon box under the application title while EAbort shows none.
 */
#include "platform/ui/Application.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"

TEST(DefaultErrorBox, AddsFullStopOnlyAfterCharactersAboveIt)
{
    EXPECT_EQ(platform::defaultErrorBoxText("Falhou"), "Falhou.");
    EXPECT_EQ(platform::defaultErrorBoxText("Falhou."), "Falhou.");
    EXPECT_EQ(platform::defaultErrorBoxText("Falhou!"), "Falhou!");
    EXPECT_EQ(platform::defaultErrorBoxText("Falhou -"), "Falhou -");
    EXPECT_EQ(platform::defaultErrorBoxText("Arquivo 3"), "Arquivo 3.");
    // An empty message stays empty instead of becoming ".".
    EXPECT_EQ(platform::defaultErrorBoxText(""), "");
}

TEST(DefaultErrorBox, ShowsTheMessageUnderTheApplicationTitleAndNothingForAbort)
{
    testing_support::MessageBoxRecorder boxes;
    auto* app = platform::Application::instance();
    app->setTitle("Gerador de Arquivos - Tavro");
    app->showException(platform::EConvertError("'x' is not a valid integer value"));
    app->showException(platform::EAbort());
    // Exactly one box: the EAbort call must add nothing.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].caption, "Gerador de Arquivos - Tavro");
    EXPECT_EQ(boxes.boxes()[0].text, "'x' is not a valid integer value.");
    EXPECT_EQ(boxes.boxes()[0].flags, platform::MB_ICONERROR);
}
