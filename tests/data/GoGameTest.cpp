/*
 * Checks that Static::GoGame, called with no record set up, activates the Game screen and leaves
 * it as the one loaded scene after settling.
 */
#include <gtest/gtest.h>

#include "data/Static.h"
#include "framework/ScreenWorld.h"

namespace {

TEST(GoGameTest, OpensTheGameScreenWithNoData)
{
    Testing::ScreenWorld screens;
    screens.RegisterScreen("Game");
    screens.UseExactDurations();
    Static::GoGame();
    EXPECT_NE(screens.StepUntilJournal("Game.OnActive()"), -1);
    screens.Settle();
    EXPECT_EQ(screens.LoadedSceneNames(), std::vector<std::string>{"Game"});
}

} // namespace
