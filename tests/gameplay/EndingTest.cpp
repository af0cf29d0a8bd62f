#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "data/User.h"
#include "data/UserDataCodec.h"
#include "framework/view/Manager.h"
#include "framework/view/ManagerObject.h"
#include "gameplay/GameplaySettings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

// Decodes the store's text again on every call, so a test sees what was really written and not the
// user data held in memory.
UserData Stored(GameWorld& game)
{
    return UserDataCodec::Read(game.Runtime().Store().GetString(User::USER_DATA_KEY)).data;
}

// Compares whole journal entries such as "Completed.OnActive". Entries pile up, so true means that
// it has happened at some time in this world, not that the screen is open now.
bool Opened(const GameWorld& game, const std::string& entry)
{
    return std::find(game.Screens().begin(), game.Screens().end(), entry) != game.Screens().end();
}

/// A level in progress with one piece placed; the C key finishes it.
class Ending : public ::testing::Test {
protected:
    // Leaves the level unfinished with one piece on the board. The current level goes in first
    // because opening the level works from the user data. The open pieces can be asked for
    // straight away because OpenLevel returns after the list is built.
    void OpenWithProgress(int level, int currentLevel)
    {
        User::data().current_normal_level = currentLevel;
        game.OpenLevel(level);
        game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
        // Complete() relies on this switch: C is a debug key.
        GameplaySettings::Of(game.Runtime()).debugKeys = true;
    }

    void Complete() { game.World().PressKey(Key::C); }

    Object& NextButton() { return *game.Game().m_NextButton; }

    GameWorld game;
};

TEST(Completion, OfTheCurrentLevelRaisesItOfAnEarlierOneDoesNot)
{
    struct Case {
        int level;
        int currentLevel;
        int currentAfter;
    };
    // Finishing level 3 while 3 is current moves the player on to 4. Replaying 3 while 5 is
    // current must leave 5, neither lowering it to 4 nor raising it to 6.
    for (const Case c : {Case{3, 3, 4}, Case{3, 5, 5}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " while the current level is " + std::to_string(c.currentLevel));
        // A new world for each case keeps the store and the journal of one case out of the next.
        GameWorld world;
        User::data().current_normal_level = c.currentLevel;
        world.OpenLevel(c.level);
        world.PlacePiece(world.OpenPiecesOfCurrentPart().front());
        GameplaySettings::Of(world.Runtime()).debugKeys = true;
        world.World().PressKey(Key::C);
        const UserData stored = Stored(world);
        EXPECT_EQ(stored.current_normal_level, c.currentAfter);
        // Completion drops the level's saved part and its placed pieces, while the piece total of
        // 12 checked below outlives them.
        EXPECT_FALSE(stored.current_level_hints.Contains(c.level));
        EXPECT_FALSE(stored.current_pieces_completed.Contains(c.level));
        EXPECT_EQ(stored.TotalItem(c.level), 12) << "the piece total stays";
        // The level is already complete here, so a completion counted twice would show as 5 in the
        // first case.
        world.World().PressKey(Key::C);
        EXPECT_EQ(Stored(world).current_normal_level, c.currentAfter) << "a second completion changes nothing";
    }
}

TEST_F(Ending, NextShows35SecondsAfterTheLastPlacementAndOpensTheCompletedScreen2SecondsLater)
{
    OpenWithProgress(3, 3);
    Complete();
    EXPECT_FALSE(game.Game().m_ScrollRect->GetObject().ActiveSelf());
    EXPECT_FALSE(game.Game().m_UIWillDisable->ActiveSelf());
    EXPECT_EQ(game.OneShotsOf(GameController::COMPLETED_SFX), 1);
    // 1.25 s lies between the particles at 1 s and the finished picture at 1.5 s, so one stop
    // proves that the first has come and the second has not.
    game.StepSeconds(1.25);
    EXPECT_TRUE(game.Game().m_FXCompleted->IsPlaying()) << "the particles after 1 s";
    EXPECT_FALSE(game.Board().m_SpriteCompleted->ActiveSelf());
    game.StepSeconds(0.5);
    EXPECT_TRUE(game.Board().m_SpriteCompleted->ActiveSelf()) << "the finished picture after 1.5 s";
    // 1.25 + 0.5 = 1.75 s have passed, so this wait ends two frames before 3.5 s. The two frames
    // stepped further down then cross the mark, which pins the moment Next appears to within those
    // frames.
    game.StepSeconds(3.5 - 1.75 - 2 * GameWorld::FRAME);
    EXPECT_FALSE(NextButton().ActiveSelf());
    EXPECT_TRUE(game.Board().Enabled());
    game.StepSeconds(2 * GameWorld::FRAME);
    EXPECT_TRUE(NextButton().ActiveSelf()) << "3.5 s after the last placement";
    EXPECT_FALSE(game.Board().Enabled()) << "the board's work is over";

    game.TapButton(NextButton());
    EXPECT_FALSE(NextButton().ActiveSelf());
    EXPECT_FALSE(game.Game().m_Pens->ActiveSelf());
    // Asserted, not just expected, because the next line dereferences what Find returns.
    ASSERT_TRUE(Stored(game).current_level_hints.Contains(3));
    EXPECT_EQ(*Stored(game).current_level_hints.Find(3), 1) << "a replay starts from the first part";
    // Stops two frames short of the zoom's end. The three frames after the next check carry the
    // time one frame past it, so the completed screen has to open within that narrow span.
    game.StepSeconds(GameController::NEXT_CAMERA_SECONDS - 2 * GameWorld::FRAME);
    EXPECT_FALSE(Opened(game, "Completed.OnActive"));
    game.StepSeconds(3 * GameWorld::FRAME);
    EXPECT_TRUE(Opened(game, "Completed.OnActive")) << "stacked when the camera's zoom ends";
    const Camera& camera = *game.Game().GetCamera();
    EXPECT_FLOAT_EQ(camera.m_OrthographicSize, GameController::NEXT_CAMERA_SIZE);
    EXPECT_FLOAT_EQ(camera.GetTransform().Position().y, GameController::NEXT_CAMERA_Y);
}

TEST_F(Ending, AfterAHandHintNextStillZoomsTheScreensOwnCameraAndLeavesTheInterfaceCameraAlone)
{
    OpenWithProgress(3, 3);
    Camera& own = *game.Game().GetCamera();
    Camera& interface = *Orvel::View::Manager::Object()->UICamera();
    // The test means something only with two different cameras: were they one, the zoom expected
    // of the first would break the checks on the second.
    ASSERT_NE(&own, &interface);
    // Size, position and angles are copied as values before the hint. The reference itself would
    // show later changes and the comparison would prove nothing.
    const float interfaceSize = interface.m_OrthographicSize;
    const Vec3 interfacePosition = interface.GetTransform().Position();
    const Vec3 interfaceAngles = interface.GetTransform().LocalEulerAngles();
    ASSERT_TRUE(game.Game().OnHint());
    game.StepSeconds(1);
    Complete();
    // 4 s is past the 3.5 s after which Next is offered, so the button can be tapped.
    game.StepSeconds(4);
    game.TapButton(NextButton());
    game.StepSeconds(GameController::NEXT_CAMERA_SECONDS + 0.1);

    EXPECT_FLOAT_EQ(own.m_OrthographicSize, GameController::NEXT_CAMERA_SIZE);
    EXPECT_FLOAT_EQ(own.GetTransform().Position().y, GameController::NEXT_CAMERA_Y);
    EXPECT_FLOAT_EQ(own.GetTransform().LocalEulerAngles().z, GameController::NEXT_CAMERA_ROTATION_DEGREES);
    EXPECT_FLOAT_EQ(interface.m_OrthographicSize, interfaceSize) << "the interface camera draws every later screen";
    EXPECT_EQ(interface.GetTransform().Position(), interfacePosition);
    EXPECT_EQ(interface.GetTransform().LocalEulerAngles(), interfaceAngles);
}

TEST_F(Ending, BackStoresAnUnfinishedLevelAndLoadsTheLibrary)
{
    OpenWithProgress(3, 3);
    // A copy, because leaving the screen takes the board and its list away before the comparison.
    const auto placed = *game.Board().LstPiecesCompleted();
    // Overwrites the save with empty user data. The placed pieces found afterwards must therefore
    // have been written by leaving through Back, not by the earlier placement.
    game.Runtime().Store().SetString(User::USER_DATA_KEY, UserDataCodec::Write(UserData()));
    game.TapButton(*game.Game().GetCanvas()->GetObject().FindChild("Back Button"));
    const UserData stored = Stored(game);
    // Guards the dereference below: a null here means that nothing was stored for level 3.
    ASSERT_NE(stored.GetCurrentPiecesCompleted(3), nullptr);
    EXPECT_EQ(*stored.GetCurrentPiecesCompleted(3), placed);
    EXPECT_EQ(stored.GetCurrentLevelHint(3), 0);
    EXPECT_EQ(stored.TotalItem(3), 12);
    EXPECT_TRUE(game.StepUntil([this] { return Opened(game, "LibraryNew.OnActive"); }));
}

TEST_F(Ending, ClosingTheCompletedScreenLeavesNextToGoOnWith)
{
    OpenWithProgress(3, 3);
    Complete();
    game.StepSeconds(4);
    game.TapButton(NextButton());
    // Waits for OnShown and not just OnActive, so Escape is pressed once the completed screen has
    // reported itself shown.
    ASSERT_TRUE(game.StepUntil([this] { return Opened(game, "Completed.OnShown"); }));

    game.World().PressKey(Key::Escape);
    ASSERT_TRUE(game.StepUntil([this] { return Opened(game, "Completed.OnHidden"); }));
    game.StepSeconds(0.1);
    EXPECT_TRUE(NextButton().ActiveSelf()) << "Next is offered again";
    EXPECT_FALSE(game.Game().m_BackButton->ActiveInHierarchy()) << "and stays the one control";
    game.TapButton(NextButton());
    // Opened() would be true at once from the first showing, so the entries are counted: the
    // second tap on Next must bring the total to 2.
    EXPECT_TRUE(game.StepUntil([this] { return std::count(game.Screens().begin(), game.Screens().end(), "Completed.OnShown") == 2; }));
    const UserData stored = Stored(game);
    EXPECT_FALSE(stored.current_pieces_completed.Contains(3)) << "nothing of the level is stored as unfinished";
    EXPECT_EQ(stored.GetCurrentLevelHint(3), 0) << "the level reopens from its first part";
}

TEST_F(Ending, FromTheCompletionOnNextIsTheScreensOnlyControl)
{
    OpenWithProgress(3, 3);
    Object& back = *game.Game().m_BackButton;
    Object& hint = *game.Game().m_Hint;
    ASSERT_TRUE(back.ActiveInHierarchy());
    ASSERT_TRUE(hint.ActiveInHierarchy());
    // Both points are measured while the buttons are still visible. Later taps land on the same
    // spots of the screen, whatever has become of the buttons.
    const Vec2 backAt = game.PointOf(*back.GetComponent<RectTransform>());
    const Vec2 hintAt = game.PointOf(*hint.GetComponent<RectTransform>());
    Complete();
    // Taken after the completion has been saved. The same text is expected further down, so a tap
    // that stored the level as unfinished would show up.
    const std::string stored = game.Runtime().Store().GetString(User::USER_DATA_KEY);

    struct Moment {
        const char* name;
        double after;
    };
    // The waits add up: 0 s, then 1.5 s, then 4 s after the completion, plus the frames the taps
    // take. The last moment is thus past the 3.5 s at which Next appears.
    for (const Moment moment : {Moment{"at the completion", 0}, Moment{"during the sequence", 1.5}, Moment{"with Next offered", 2.5}}) {
        SCOPED_TRACE(moment.name);
        game.StepSeconds(moment.after);
        ASSERT_FALSE(Opened(game, "LibraryNew.OnActive")) << "Back is gone";
        EXPECT_FALSE(back.ActiveInHierarchy());
        EXPECT_FALSE(hint.ActiveInHierarchy());
        EXPECT_FALSE(game.Game().m_ScrollRect->GetObject().ActiveInHierarchy());
        // The old places are tried through the button object and as bare screen points, so neither
        // route may lead to the library or to a hint.
        game.TapButton(back);
        game.World().Tap(backAt);
        game.World().Tap(hintAt);
    }
    // One more second gives a screen opened by the last round of taps time to reach the journal.
    game.StepSeconds(1);
    ASSERT_FALSE(Opened(game, "LibraryNew.OnActive")) << "Back is gone";
    ASSERT_TRUE(NextButton().ActiveSelf());
    EXPECT_EQ(game.Runtime().Store().GetString(User::USER_DATA_KEY), stored);

    game.TapButton(NextButton());
    game.World().Tap(hintAt);
    game.World().Tap(backAt);
    // The time limit is the real check. A tap that stopped or restarted the zoom would push the
    // opening beyond the zoom's length plus 0.1 s.
    EXPECT_TRUE(game.StepUntil([this] { return Opened(game, "Completed.OnActive"); }, GameController::NEXT_CAMERA_SECONDS + 0.1))
        << "nothing stops the camera's zoom that opens the completed screen";
    EXPECT_FALSE(Opened(game, "LibraryNew.OnActive"));
}

TEST(MissingLevel, SaysSoOnTheBoardAndBackStillLeads)
{
    GameWorld game;
    // The capture has to exist before the level opens, since the message is logged during the
    // opening.
    Log::Capture log;
    // The false matters: waiting for the list would ask for the board, and GameWorld::Board()
    // aborts when no level was built.
    game.OpenLevel(99, false);
    EXPECT_EQ(log.Count(Log::Level::Info, "Xin loi! Level nay se som duoc trien khai <3 "), 1);
    EXPECT_EQ(game.Game().Level(), nullptr);
    EXPECT_TRUE(game.Game().m_MissingLevel->ActiveSelf());
    game.TapButton(*game.Game().GetCanvas()->GetObject().FindChild("Back Button"));
    EXPECT_TRUE(game.StepUntil([&game] { return Opened(game, "LibraryNew.OnActive"); }));
}

TEST(MissingLevel, AScreenOpenedWithoutALevelShowsNoBoard)
{
    GameWorld game;
    // An empty std::any means that no level was asked for, which is not the same as asking for one
    // that doesn't exist: the notice stays hidden.
    game.OpenGame({});
    EXPECT_EQ(game.Game().Level(), nullptr);
    EXPECT_FALSE(game.Game().m_MissingLevel->ActiveSelf());
    Log::Capture log;
    // The text "7" is not turned into level 7. Data of a type other than a level number gives one
    // logged error and no board.
    game.OpenGame(std::string("7"));
    EXPECT_EQ(game.Game().Level(), nullptr);
    EXPECT_EQ(log.Count(Log::Level::Error, "not a level number"), 1);
}

} // namespace
