/*
 * Checks the help a player gets on the game screen: the hand that appears after idling on level 1,
 * the hint button with its free hint, and the hand that leads from a list entry to its place. The
 * tests drive a GameWorld with presses and timed steps, then read the widgets, the board and the
 * running tweens. Several open the level without waiting for its list, to catch animations
 * halfway. The current level has to be set before the level opens, since the hint button's label
 * depends on it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "data/User.h"
#include "gameplay/GameplaySettings.h"
#include "gameplay/Hint.h"
#include "gameplay/HintController.h"
#include "gameplay/PieceController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/tween/TweenManager.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

// Press and Release step one frame each, so a tap also moves the game on by two frames.
void Tap(GameWorld& game, Vec2 point)
{
    game.Press(point);
    game.Release(point);
}

/// A point over the board where no widget takes the press.
Vec2 BoardPoint(GameWorld& game)
{
    // Measured from the middle of the pens area, 200 to the left and 100 up in screen points.
    return game.PointOf(*game.Game().m_Pens->GetComponent<RectTransform>()) + Vec2{-200, 100};
}

bool HandShown(GameWorld& game)
{
    return game.Game().m_HandTutorial->GetObject().ActiveSelf();
}

TEST(IdleHint, ShowsTheHandOnceOnLevelOnesFirstPartAfterFiveIdleSeconds)
{
    GameWorld game;
    game.OpenLevel(1);
    EXPECT_FALSE(game.Game().m_Hint->ActiveSelf()) << "no hint button during the first part of level 1";

    Tap(game, BoardPoint(game));
    // The tap starts the idle count. 3 s here and 3 s with the finger down make 6 s, more than the
    // 5 s limit, so the hand would be out by now if the second press had not cancelled the count.
    game.StepSeconds(3);
    game.Press(BoardPoint(game));
    game.StepSeconds(3);
    game.Release(BoardPoint(game));
    game.StepSeconds(LevelController::FLY_BACK_SECONDS);
    EXPECT_FALSE(HandShown(game)) << "a touch within the 5 s cancels the hint";
    // The list scrolls to the entry before the hand appears, so that time is added to the 5 s of
    // idling.
    game.StepSeconds(5 + GameController::HAND_SCROLL_SECONDS);
    EXPECT_TRUE(HandShown(game)) << "5 s after the last release";
    EXPECT_FALSE(game.Board().IdleHintArmed()) << "it fires once per arming";

    game.CompleteCurrentPart();
    EXPECT_TRUE(game.Game().m_Hint->ActiveSelf()) << "the hint button shows from the second part on";
    // The same kind of tap armed the hint in the first part, which shows that the part makes the
    // difference and not the touch.
    Tap(game, BoardPoint(game));
    EXPECT_FALSE(game.Board().IdleHintArmed()) << "no idle hint after the first part";
}

TEST(IdleHint, IsNeverArmedOnLaterLevels)
{
    GameWorld game;
    game.OpenLevel(2);
    Tap(game, BoardPoint(game));
    EXPECT_FALSE(game.Board().IdleHintArmed());
    // 8 s is well past the 5 s that bring out the hand on level 1.
    game.StepSeconds(8);
    EXPECT_FALSE(HandShown(game));
}

TEST(HintButton, StartsWithOneFreeHintUpToLevelThreeAndShowsAdAfter)
{
    struct Case {
        int currentLevel;
        const char* label;
    };
    // Levels 3 and 4 are the two sides of the boundary: 3 still gets "1", 4 already gets "Ad".
    for (const Case c : {Case{1, "1"}, Case{2, "1"}, Case{3, "1"}, Case{4, "Ad"}, Case{9, "Ad"}}) {
        SCOPED_TRACE("current level " + std::to_string(c.currentLevel));
        GameWorld game;
        User::data().current_normal_level = c.currentLevel;
        // Level 3 is opened in every case, so the label can differ only through the player's
        // current level. It is set without the list, hence no waiting.
        game.OpenLevel(3, false);
        const Hint& hint = *game.Game().m_Hint->GetComponent<Hint>();
        EXPECT_EQ(hint.m_Text->GetText(), c.label);
    }
}

TEST(HintButton, PressedBeforeTheListExistsCostsNothingAndStopsNothing)
{
    GameWorld game;
    User::data().current_normal_level = 3;
    game.OpenLevel(3, false);
    // One second in, the set-up is still under way: the background is partly dissolved and no
    // entry has been made. The assertions below confirm both before the button is tried.
    game.StepSeconds(1);
    ASSERT_TRUE(game.Game().m_LstItem.empty()) << "the list is not built yet";
    // Held by reference so that later reads give the live dissolve value. The plain float next to
    // it is a snapshot.
    const Material& background = game.Board().m_BG->GetMaterial();
    const float dissolving = background.GetFloat(Material::DISSOLVE_PROPERTY);
    ASSERT_GT(dissolving, 0);
    ASSERT_LT(dissolving, 1);
    Object& button = *game.Game().m_Hint;
    ASSERT_TRUE(button.ActiveInHierarchy());

    game.TapButton(button);
    EXPECT_EQ(button.GetComponent<Hint>()->m_Text->GetText(), "1") << "the free hint is kept";
    // Read after the tap, whose two frames may already have moved the value. A greater value half
    // a second later can then come only from an animation that is still running.
    const float afterTap = background.GetFloat(Material::DISSOLVE_PROPERTY);
    game.StepSeconds(0.5);
    EXPECT_FALSE(HandShown(game));
    EXPECT_GT(background.GetFloat(Material::DISSOLVE_PROPERTY), afterTap) << "the background goes on dissolving in";

    const int pieces = static_cast<int>(game.Board().m_LstSprites.size());
    // One number is recorded in rans for each entry made, so the list is complete once there are
    // as many as the board has sprites.
    ASSERT_TRUE(game.StepUntil([&game, pieces] { return static_cast<int>(game.Game().rans.size()) == pieces; }));
    game.StepSeconds(ItemController::GROW_SECONDS);
    EXPECT_FLOAT_EQ(game.Board().LstHint()[0]->m_Sprite->GetColor().a, 1) << "the part's outline faded in as usual";
    game.TapButton(button);
    EXPECT_EQ(button.GetComponent<Hint>()->m_Text->GetText(), "Ad");
    // The hand comes out when the scroll ends. The extra frame keeps the check off that exact
    // boundary.
    game.StepSeconds(GameController::HAND_SCROLL_SECONDS + GameWorld::FRAME);
    EXPECT_TRUE(HandShown(game)) << "the kept hint shows the hand once there is an entry";
}

/// Level 3 with its list built, the player's current level 3.
class HandHint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With 3 as the current level the button starts with its one free hint, which these tests
        // spend.
        User::data().current_normal_level = 3;
        game.OpenLevel(3);
    }

    Object& HintButton() { return *game.Game().m_Hint; }

    /// The earliest made entry whose piece is in the current part.
    ItemController* EarliestOfCurrentPart()
    {
        // The open numbers come in the board's order, which need not be the list's. Walking
        // m_LstItem and taking its first open entry is what makes the result the earliest made
        // one. Empty references are passed over, and null means that the part has no entry left.
        const std::vector<int> open = game.OpenPiecesOfCurrentPart();
        for (const auto& entry : game.Game().m_LstItem)
            if (entry && std::find(open.begin(), open.end(), entry->id()) != open.end())
                return entry.Get();
        return nullptr;
    }

    GameWorld game;
};

TEST_F(HandHint, TheButtonsFreeHintShowsTheHandFromTheEarliestEntryToItsPlace)
{
    // Chosen before the tap, so the expectation does not depend on what the hint does.
    ItemController* expected = EarliestOfCurrentPart();
    ASSERT_NE(expected, nullptr);
    game.TapButton(HintButton());
    EXPECT_EQ(HintButton().GetComponent<Hint>()->m_Text->GetText(), "Ad");
    game.StepSeconds(GameController::HAND_SCROLL_SECONDS + GameWorld::FRAME);
    ASSERT_TRUE(HandShown(game));
    RectTransform& hand = *game.Game().m_HandTutorial;
    const Vec3 entryPosition = expected->GetTransform().Position();
    EXPECT_NEAR(hand.GetTransform().Position().x, entryPosition.x, 1e-3) << "the hand starts at the entry";
    EXPECT_NEAR(hand.GetTransform().Position().y, entryPosition.y, 1e-3);

    game.StepSeconds(GameController::HAND_MOVE_SECONDS);
    // The hand's transform sits at its pivot, the glove's fingertip.
    const Vec3 fingertip = game.Game().GetCamera()->WorldToScreenPoint(hand.GetTransform().Position());
    // The hand belongs to the interface and the place to the board, and each is projected by its
    // own camera. Their world positions can't be compared directly, so both are turned into screen
    // points and matched to within one.
    const Vec3 place = Camera::Main()->WorldToScreenPoint(game.Place(expected->id())->GetTransform().Position());
    EXPECT_NEAR(fingertip.x, place.x, 1.0) << "the fingertip reaches the place after 2 s";
    EXPECT_NEAR(fingertip.y, place.y, 1.0);

    game.Press(BoardPoint(game));
    EXPECT_FALSE(HandShown(game)) << "a press hides the hand at once";
    game.Release(BoardPoint(game));
}

TEST_F(HandHint, TwoHintsInARowShowTheSameEntryUntilItsPieceIsPlaced)
{
    ItemController* first = EarliestOfCurrentPart();
    game.TapButton(HintButton());
    game.StepSeconds(1);
    // The list position after the first hint, to be compared once the second has scrolled.
    const Vec3 shownAt = first->GetTransform().Position();
    // Called directly because the first tap used up the button's free hint.
    game.Game().OnHint();
    game.StepSeconds(GameController::HAND_SCROLL_SECONDS + GameWorld::FRAME);
    EXPECT_NEAR(game.Game().m_HandTutorial->GetTransform().Position().x, first->GetTransform().Position().x, 1e-3);
    // Within a fraction of a unit: entries still growing at the second hint end at their full size, which widens the list.
    EXPECT_NEAR(first->GetTransform().Position().x, shownAt.x, 0.5f) << "the list stays on the same entry";

    // The number is read first, because placing the piece takes its entry out of the list.
    const int placed = first->id();
    game.PlacePiece(placed);
    ItemController* next = EarliestOfCurrentPart();
    ASSERT_NE(next, nullptr);
    game.Game().OnHint();
    game.StepSeconds(GameController::HAND_SCROLL_SECONDS + GameWorld::FRAME);
    EXPECT_NEAR(game.Game().m_HandTutorial->GetTransform().Position().x, next->GetTransform().Position().x, 1e-3);
}

TEST(HandHintLifetime, LeavingTheScreenEndsTheHandsLoopAndTheGrowingEntriesSilently)
{
    GameWorld game;
    User::data().current_normal_level = 3;
    game.OpenLevel(3, false);
    // A single open entry is enough for OnHint to have something to show, and stopping this early
    // leaves the rest of the list still to be made.
    ASSERT_TRUE(game.StepUntil([&game] { return !game.OpenPiecesOfCurrentPart().empty(); }));
    ASSERT_TRUE(game.Game().OnHint());
    game.StepSeconds(GameController::HAND_SCROLL_SECONDS + 0.25);
    ASSERT_TRUE(HandShown(game)) << "the hand's endless loop runs";
    ASSERT_LT(game.Game().rans.size(), game.Board().m_LstSprites.size()) << "and entries are still being made and grown";
    // The tween manager is a service of the runtime, so the reference can still be read after the
    // screen has gone.
    const TweenManager& tweens = *game.Runtime().FindService<TweenManager>();
    // More than one: the hand's loop must not be the sole animation, or the test would say nothing
    // about the entries.
    ASSERT_GT(tweens.RunningCount(), 1);

    game.TapButton(*game.Game().m_BackButton);
    ASSERT_TRUE(game.StepUntil([&game] {
        return std::find(game.Screens().begin(), game.Screens().end(), "LibraryNew.OnShown") != game.Screens().end();
    }));
    // A second of further frames would bring out any tween that still ran on without its target.
    // The count must then be exactly 0.
    game.StepSeconds(1);
    EXPECT_EQ(tweens.RunningCount(), 0) << "every animation of the screen ended with its targets";
}

TEST(HandHintStops, EveryAnimationButAFlyBackASnapOrAGrowthWhichEndAtOnce)
{
    GameWorld game;
    User::data().current_normal_level = 3;
    game.OpenLevel(3, false);
    // Early in the list: the last entries still grow, the outline still fades in.
    const auto grownInView = [&game](int piece) {
        // In view alone is not enough: an entry that has just been made is still narrow. A width
        // beyond EXTRA_WIDTH shows that it has grown far enough to be taken.
        return game.EntryInView(piece) && RectTransform::Of(game.Entry(piece)->GetObject()).GetSizeDelta().x > ItemController::EXTRA_WIDTH;
    };
    // Stops at the first frame in which one open piece qualifies. A longer wait would let the
    // growth and the outline's fade finish, and there would be nothing left for the hint to
    // interrupt.
    ASSERT_TRUE(game.StepUntil([&game, &grownInView] {
        const std::vector<int> open = game.OpenPiecesOfCurrentPart();
        return std::any_of(open.begin(), open.end(), grownInView);
    }));
    int placed = -1;
    for (int piece : game.OpenPiecesOfCurrentPart())
        if (grownInView(piece))
            placed = piece;
    // Any other entry that can be pressed will do, even one of a later part, since its piece is
    // going to be dropped far from its place.
    int flying = -1;
    for (const auto& entry : game.Game().m_LstItem)
        if (entry && entry->id() != placed && game.EntryPressable(entry->id()))
            flying = entry->id();
    ASSERT_NE(flying, -1);
    ItemController& flyingEntry = *game.Entry(flying);

    // A snap, and right after it a drop away: both moves are under way when the hint comes.
    game.TakeEntry(placed);
    // 0.3 units beside the place is close enough to count. The piece is registered during the move
    // itself, before the release, as the item count of 1 shows.
    game.Move(game.PlacePoint(placed, {0.3f, 0}));
    ASSERT_EQ(game.Board().ItemCount(), 1);
    // Kept now, because the next piece taken replaces this one as the board's current piece.
    PieceController& piece = *game.Board().Piece();
    game.Release(game.PlacePoint(placed, {0.3f, 0}));
    game.TakeEntry(flying);
    // 3 units above its place is too far to fit, so this piece flies back to the list.
    game.Release(game.PlacePoint(flying, {0, 3}));
    ASSERT_TRUE(game.Board().FlyingBack());
    ASSERT_NE(piece.GetTransform().Position().XY(), game.Place(placed)->GetTransform().Position().XY()) << "still snapping";

    const HintController& part = *game.Board().LstHint()[0];
    // The last entry made is the one most likely to be growing still, which the assertion below
    // makes sure of.
    ItemController& growing = *game.Game().m_LstItem.back();
    // The outline's alpha just before the hint, kept for the comparison after the wait.
    const float outlineAlpha = part.m_Sprite->GetColor().a;
    ASSERT_LT(RectTransform::Of(growing.GetObject()).GetSizeDelta().x, growing.FullSize().x) << "still growing";
    game.Game().OnHint();
    EXPECT_FALSE(game.Board().OnDrag()) << "the fly-back ended at once";
    EXPECT_FALSE(game.Board().Piece() && game.Board().Piece()->m_ID == flying);
    EXPECT_TRUE(flyingEntry.GetObject().ActiveSelf()) << "its entry is back in the list";
    EXPECT_EQ(piece.GetTransform().Position().XY(), game.Place(placed)->GetTransform().Position().XY()) << "the snap ended at once";
    EXPECT_EQ(piece.m_Renderer->GetSortingOrder(), placed) << "and the placed piece settles into its order";

    // Long enough for the placed piece to shake and then dissolve in. An animation the hint failed
    // to stop would also have moved on visibly by then.
    game.StepSeconds(PieceController::SHAKE_SECONDS + PieceController::DISSOLVE_SECONDS + 0.1);
    // Strictly between 0 and 1, so the fade was really under way. An unchanged value after the
    // wait therefore means that it froze, neither finishing at 1 nor resetting to 0.
    EXPECT_GT(outlineAlpha, 0);
    EXPECT_LT(outlineAlpha, 1);
    EXPECT_EQ(part.m_Sprite->GetColor().a, outlineAlpha) << "an outline fading in stops where it is";
    EXPECT_EQ(RectTransform::Of(growing.GetObject()).GetSizeDelta(), growing.FullSize()) << "a growing entry ends at its full size";
    EXPECT_EQ(RectTransform::Of(flyingEntry.GetObject()).GetSizeDelta(), flyingEntry.FullSize()) << "the flown-back entry is back at its whole size";
    EXPECT_FLOAT_EQ(piece.m_Renderer->GetMaterial().GetFloat(Material::DISSOLVE_PROPERTY), 1) << "and dissolved in after its shake";
    game.TakeEntry(flying);
    EXPECT_TRUE(game.Board().OnDrag()) << "pieces can be taken again";
}

} // namespace
