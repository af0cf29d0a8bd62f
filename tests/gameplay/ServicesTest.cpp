/*
 * Plays levels in a GameWorld through taps and drags, then checks what reached the advert,
 * analytics and haptics SDKs and what came back to the screen. The advert SDK is scripted: a test
 * sets whether a rewarded advert is ready and fires the reward and hidden callbacks itself, so it
 * decides when each one arrives. A level has to be open before the hint button, the board or the
 * pieces are used, and time is stepped before an effect that takes frames is read.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "data/User.h"
#include "framework/view/Manager.h"
#include "gameplay/GameplaySettings.h"
#include "gameplay/Hint.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "platform/engine/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "screens/PopupController.h"
#include "services/MaxManager.h"

using namespace Engine;
using GameTesting::GameWorld;
using Haptics::Feedback;
using Orvel::View::Manager;

namespace {

const std::string REWARDED_UNIT = "0000000000000002";

// Reads the hand's own switch, so a hidden parent would not turn the answer to false.
bool HandShown(GameWorld& game)
{
    return game.Game().m_HandTutorial->GetObject().ActiveSelf();
}

// Follows the hint button to its Hint component without checks, so a level must be open. The text
// is the number of hints in hand, or "Ad" when a press would ask for an advert.
std::string HintLabel(GameWorld& game)
{
    return game.Game().m_Hint->GetComponent<Hint>()->m_Text->GetText();
}

TEST(HintAdvert, WithNoFreeHintAPressAsksForARewardedAdvertWhoseRewardAddsOne)
{
    GameWorld game;
    // Set before the level opens, so that the screen comes up with the stored level, 4, already
    // past the opened one, 3.
    User::data().current_normal_level = 4;
    game.OpenLevel(3);
    ASSERT_EQ(HintLabel(game), "Ad");
    // Readiness comes before the tap, because a press while no advert is ready brings up a popup
    // instead.
    game.Adverts().SetRewardedReady(true);
    game.TapButton(*game.Game().m_Hint);
    EXPECT_EQ(game.Adverts().CountCalls("ShowRewardedAd " + REWARDED_UNIT), 1) << "placement \"\"";
    game.StepSeconds(1);
    EXPECT_FALSE(HandShown(game)) << "no hand for an advert not yet watched";
    EXPECT_EQ(HintLabel(game), "Ad");

    game.Adverts().FireRewardedReceivedReward();
    game.Adverts().FireRewardedHidden();
    game.StepSeconds(0.1);
    EXPECT_EQ(HintLabel(game), "1") << "the earned hint waits for the next press";
    EXPECT_FALSE(HandShown(game));
    // This press spends the earned hint: the hand appears and the label falls from "1" back to
    // "Ad".
    game.TapButton(*game.Game().m_Hint);
    game.StepSeconds(1);
    EXPECT_TRUE(HandShown(game));
    EXPECT_EQ(HintLabel(game), "Ad");
}

TEST(HintAdvert, ARewardForAScreenThatIsGoneIsDropped)
{
    GameWorld game;
    User::data().current_normal_level = 4;
    game.OpenLevel(3);
    game.Adverts().SetRewardedReady(true);
    game.TapButton(*game.Game().m_Hint);
    game.TapButton(*game.Game().GetCanvas()->GetObject().FindChild("Back Button"));
    // The first entry of whatever name ends the wait. Which screen it is gets checked at the end,
    // once the late callbacks have run.
    ASSERT_TRUE(game.StepUntil([&game] { return !game.Screens().empty(); }));
    // The screen that asked for the advert has been left by now, so a handler that still worked on
    // it would act on something gone.
    game.Adverts().FireRewardedReceivedReward();
    game.Adverts().FireRewardedHidden();
    game.StepSeconds(0.1);
    EXPECT_EQ(game.Screens().back(), "LibraryNew.OnActive");
}

TEST(UnderAnOverlay, TheBoardNeitherSpawnsNorDragsNorHidesTheHand)
{
    struct Case {
        const char* name;
        bool testAdverts;
    };
    for (const Case c : {Case{"the not-ready popup", false}, Case{"a test advert", true}}) {
        SCOPED_TRACE(c.name);
        GameWorld game({.testAdverts = c.testAdverts});
        User::data().current_normal_level = 4;
        game.OpenLevel(3);
        const int piece = game.OpenPiecesOfCurrentPart().front();
        // Brought into view before the overlay comes, so that the later drag fails because of the
        // overlay and not because the entry was out of reach.
        game.ScrollToEntry(piece);
        if (c.testAdverts) {
            ASSERT_TRUE(MaxManager::ShowInterstitialAds(1, {}, true, false));
            game.StepSeconds(0.1);
        } else {
            game.Adverts().SetRewardedReady(false);
            game.TapButton(*game.Game().m_Hint);
            // Waits for the shield to go as well. Otherwise the shield, not the popup, could be
            // what stops the drag.
            ASSERT_TRUE(game.StepUntil([] { return dynamic_cast<PopupController*>(Manager::TopController()) && !Manager::IsActiveShield(); }));
        }
        // The hand comes while the overlay is up, as the idle hint's would.
        game.Game().OnHint();
        game.StepSeconds(1);
        ASSERT_TRUE(HandShown(game));
        // The drag ends on the piece's own place, where it would count as placed if the press got
        // through.
        game.DragEntryTo(piece, game.PlacePoint(piece));
        EXPECT_FALSE(game.Board().OnDrag());
        EXPECT_EQ(game.Board().Piece(), nullptr) << "no piece spawned";
        EXPECT_EQ(game.Board().ItemCount(), 0);
        EXPECT_NE(game.Entry(piece), nullptr);
        EXPECT_TRUE(HandShown(game)) << "the press did not reach the game screen";
    }
}

TEST(Services, TheLevelsProgressionAndHapticsReachTheirSdks)
{
    GameWorld game;
    game.OpenLevel(3);
    using Status = Analytics::ProgressionStatus;
    ASSERT_EQ(game.Analytics().Progressions().size(), 1u);
    EXPECT_EQ(game.Analytics().Progressions()[0], (Analytics::ScriptedAnalyticsSdk::Progression{Status::Start, "Level 3"}));
    game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
    game.StepSeconds(0.5);
    EXPECT_EQ(game.Haptics().Played(), (std::vector<Feedback>{Feedback::Selection, Feedback::LightImpact}))
        << "a tick when the piece is taken, a tap when it has arrived";
    // The C key completes the level only through the debug keys, so they are switched on first. It
    // spares placing the remaining pieces.
    GameplaySettings::Of(game.Runtime()).debugKeys = true;
    game.World().PressKey(Key::C);
    ASSERT_EQ(game.Analytics().Progressions().size(), 2u);
    EXPECT_EQ(game.Analytics().Progressions()[1], (Analytics::ScriptedAnalyticsSdk::Progression{Status::Complete, "Level 3"}));
    EXPECT_EQ(game.Haptics().Played().back(), Feedback::Success);
}

// Counts the readiness questions, not the adverts shown. Level 1 gives 0 and then 0 over two
// placements in its first part, level 2 gives 1 and then 2.
TEST(Services, PlacementsAskForAnInterstitialFromLevelTwoOrTheThirdPartOfLevelOne)
{
    struct Case {
        int level;
        int asksInTheFirstPart;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameWorld game;
        game.OpenLevel(c.level);
        // Past the ad manager's first 15 s, so that its rules reach the SDK.
        game.StepSeconds(16);
        // Drops the calls recorded during the first 16 seconds, so that both counts below start
        // from zero.
        game.Adverts().ClearCalls();
        game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
        EXPECT_EQ(game.Adverts().CountCalls("IsInterstitialReady"), c.asksInTheFirstPart);
        game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
        EXPECT_EQ(game.Adverts().CountCalls("IsInterstitialReady"), 2 * c.asksInTheFirstPart) << "every placement asks";
    }
}

} // namespace
