#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "gameplay/ItemController.h"
#include "gameplay/PieceController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

/// Level 3, whose twelve entries fill more than the strip; pointer paths are
/// written in canvas units.
class ItemGesture : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.OpenLevel(3);
        ASSERT_GT(RectTransform::Of(Content().GetObject()).GetRect().width, RectTransform::Of(List().GetObject()).GetRect().width)
            << "the entries overflow the strip";
    }
    /// Makes the first entry that a press reaches the one the test presses.
    void PickPressableEntry()
    {
        piece = -1;
        for (const auto& entry : game.Game().m_LstItem)
            if (entry && game.EntryPressable(entry->id())) {
                piece = entry->id();
                break;
            }
        ASSERT_NE(piece, -1);
        pressed = game.EntryPoint(piece);
    }

    ScrollRect& List() const { return *game.Game().m_ScrollRect; }
    RectTransform& Content() const { return *game.Game().m_Content; }
    float ContentX() const { return Content().GetAnchoredPosition().x; }
    /// The screen point `units` canvas units away from the press.
    Vec2 At(Vec2 units) const { return pressed + units * game.Game().GetCanvas()->ScaleFactor(); }
    bool Taken() const { return game.Board().OnDrag() && game.Board().Piece() && game.Board().Piece()->m_ID == piece; }

    GameWorld game;
    int piece = -1;
    Vec2 pressed;
};

TEST(ItemGestures, AMostlyUpwardMoveTakesThePieceAndAMostlySidewaysOneSwipesTheList)
{
    struct Case {
        const char* name;
        Vec2 pressAt;              ///< From the entry's middle, canvas units.
        double holdSeconds;        ///< Held still after the press.
        std::vector<Vec2> path;    ///< From the press, canvas units, one frame each.
        bool taken;
        bool swipes;
    };
    const float d = ItemController::TAKE_DISTANCE;
    // Sideways moves are written towards the left and run towards the list's far end.
    const Case cases[] = {
        {"straight up", {}, 0, {{0, 8}, {0, d + 2}}, true, false},
        {"up and a little sideways", {}, 0, {{6, 10}, {d * 0.6f, d}}, true, false},
        {"up out of the list before the distance", {0, 62}, 0, {{0, 8}, {0, 16}}, true, false},
        {"sideways", {}, 0, {{-6, 1}, {-d - 4, 2}, {-80, 3}, {-140, 4}}, false, true},
        {"more sideways than up", {}, 0, {{-8, 6}, {-d, d * 0.9f}, {-90, 40}}, false, true},
        {"sideways, then up out of the list", {}, 0, {{-6, 1}, {-d - 4, 2}, {-80, 3}, {-140, 30}, {-150, 90}}, true, true},
        {"a slanting drag towards a place far to the side", {}, 0, {{-16, 10}, {-48, 30}, {-96, 60}, {-160, 100}}, true, true},
        {"a wobble within the distance", {}, 0, {{4, 5}, {-5, 8}, {3, -6}}, false, false},
        {"a tap", {}, 0, {}, false, false},
        {"held still, then sideways", {}, ItemController::HOLD_SECONDS + 0.05, {{-4, 0}, {-40, 0}}, true, false},
        {"held a little, then sideways", {}, ItemController::HOLD_SECONDS - 0.1, {{-6, 0}, {-40, 0}, {-90, 0}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld game;
        game.OpenLevel(3);
        const int piece = game.OpenPiecesOfCurrentPart().front();
        game.ScrollToEntry(piece);
        game.StepSeconds(1);
        const float unit = game.Game().GetCanvas()->ScaleFactor();
        // Sideways towards the end with more room, so that the list can follow.
        const float side = game.Game().m_ScrollRect->GetHorizontalNormalizedPosition() > 0.5f ? -1.0f : 1.0f;
        const Vec2 pressed = game.EntryPoint(piece) + c.pressAt * unit;
        const float startX = game.Game().m_Content->GetAnchoredPosition().x;

        game.Press(pressed);
        EXPECT_FALSE(game.Board().OnDrag()) << "a press alone takes nothing";
        game.StepSeconds(c.holdSeconds);
        EXPECT_FALSE(game.Board().OnDrag()) << "nor does holding still";
        Vec2 last = pressed;
        for (const Vec2 units : c.path) {
            last = pressed + Vec2{units.x * side, units.y} * unit;
            game.Move(last);
        }
        const bool taken = game.Board().OnDrag() && game.Board().Piece() && game.Board().Piece()->m_ID == piece;
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(game.Entry(piece)->GetObject().ActiveSelf(), !c.taken) << "a taken entry is hidden";
        const float scrolled = std::abs(startX - game.Game().m_Content->GetAnchoredPosition().x);
        if (c.swipes)
            EXPECT_GT(scrolled, 40) << "the list follows the swipe";
        else
            EXPECT_FLOAT_EQ(scrolled, 0) << "the list stays";
        if (c.taken) {
            EXPECT_FALSE(game.Game().m_ScrollRect->IsDragging());
            EXPECT_EQ(game.Game().m_ScrollRect->GetVelocity().x, 0) << "and stands still under the taken piece";
        }
        game.Release(last);
    }
}

TEST_F(ItemGesture, ASwipeFromAnEntryCoastsAfterTheReleaseAndSpringsBackFromTheEnd)
{
    // From the left end, a quick swipe to the left, let go while moving.
    List().SetHorizontalNormalizedPosition(0);
    game.StepSeconds(0.5);
    PickPressableEntry();
    const float leftEnd = ContentX();
    game.Press(At({}));
    for (int frame = 1; frame <= 8; ++frame)
        game.Move(At({-15.0f * static_cast<float>(frame), 0}));
    game.Release(At({-120, 0}));
    const float released = ContentX();
    EXPECT_LT(released, leftEnd);
    EXPECT_FALSE(List().IsDragging());
    EXPECT_LT(List().GetVelocity().x, 0) << "the list keeps the swipe's speed";
    game.StepSeconds(0.25);
    EXPECT_LT(ContentX(), released) << "and coasts on";
    game.StepSeconds(3);
    EXPECT_EQ(List().GetVelocity().x, 0) << "then comes to rest";
    EXPECT_FALSE(game.Board().OnDrag());

    // Back to the left end, then pulled on past it from the same entry.
    List().SetHorizontalNormalizedPosition(0);
    game.StepSeconds(0.5);
    pressed = game.EntryPoint(piece);
    game.Press(At({}));
    for (int frame = 1; frame <= 6; ++frame)
        game.Move(At({30.0f * static_cast<float>(frame), 0}));
    EXPECT_GT(ContentX(), leftEnd) << "pulled past its end";
    EXPECT_FALSE(Taken());
    for (int frame = 0; frame < 10; ++frame)
        game.Move(At({180, 0}));
    game.Release(At({180, 0}));
    game.StepSeconds(1);
    EXPECT_NEAR(ContentX(), leftEnd, 0.05) << "and springs back to it";
}

TEST_F(ItemGesture, APressOnAMovingListStopsItAndCanStillTakeThePiece)
{
    // From the left end, set the list coasting with a swipe above the cells, where no entry takes the press.
    List().SetHorizontalNormalizedPosition(0);
    game.StepSeconds(0.5);
    PickPressableEntry();
    const Vec2 aboveCells = At({0, 70});
    game.Press(aboveCells);
    for (int frame = 1; frame <= 6; ++frame)
        game.Move(At({-20.0f * static_cast<float>(frame), 70}));
    game.Release(At({-120, 70}));
    ASSERT_LT(List().GetVelocity().x, 0) << "coasting";

    PickPressableEntry();
    game.Press(At({}));
    EXPECT_EQ(List().GetVelocity().x, 0) << "the press stops the list";
    const float stopped = ContentX();
    game.Move(At({0, ItemController::TAKE_DISTANCE + 5}));
    EXPECT_TRUE(Taken());
    EXPECT_FLOAT_EQ(ContentX(), stopped);
    game.Release(At({0, ItemController::TAKE_DISTANCE + 5}));
}

} // namespace
