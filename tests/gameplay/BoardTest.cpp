/*
 * Plays level 3 through pointer presses, moves and releases, then reads the board, the list
 * entries, the bar and the counter. A press on an entry spawns a piece and collapses the entry;
 * the piece then either snaps to its place and loses its entry, or flies back after the release
 * and lets the entry regrow. The drag state stays on until the fly-back ends, so the tests step
 * time past that point before they expect a new press to work. Waits are chosen against the
 * fly-back of 0.2 s and the regrowth of 0.3 s.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "gameplay/GameplaySettings.h"
#include "gameplay/HintController.h"
#include "gameplay/PieceController.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

/// Level 3 opened and its list built.
class Board : public ::testing::Test {
protected:
    void SetUp() override { game.OpenLevel(3); }

    /// A piece of the current part with its entry in view.
    int ReachablePiece()
    {
        // front() needs at least one open piece. A placed piece is no longer open, so a later call
        // gives a different one. The scroll comes before any press because an entry outside the
        // view cannot be pressed.
        const int piece = game.OpenPiecesOfCurrentPart().front();
        game.ScrollToEntry(piece);
        return piece;
    }

    GameWorld game;
};

TEST_F(Board, APieceSnapsAtHalfAUnitWhateverItsDepthAndNotBeyond)
{
    struct Case {
        const char* name;
        float miss;
        float depth;
        bool snaps;
    };
    // The limit is inclusive: 0.5 snaps and 0.51 does not. The factors 0.6 and 0.8 used below keep
    // the length of the miss, so 0.5 becomes (0.3, 0.4), which is still 0.5 away. Depth is varied
    // on both sides to show that it does not enter the distance.
    const Case cases[] = {
        {"on its place", 0, 0, true},
        {"half a unit away", 0.5f, 0, true},
        {"half a unit away, far in front", 0.5f, -40, true},
        {"0.51 away", 0.51f, 0, false},
        {"0.51 away, far behind", 0.51f, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int piece = ReachablePiece();
        const int placedBefore = game.Board().ItemCount();
        game.Board().m_OffSet.z = c.depth;
        // Diagonal, so that neither axis alone decides.
        const Vec2 miss{c.miss * 0.6f, c.miss * 0.8f};
        game.TakeEntry(piece);
        game.Move(game.PlacePoint(piece, miss));
        EXPECT_EQ(game.Board().ItemCount(), placedBefore + (c.snaps ? 1 : 0)) << "placed while still held";
        EXPECT_EQ(game.Entry(piece) == nullptr, c.snaps);
        // Released in both outcomes, so the next case starts with the pointer up. After a snap
        // there is nothing left to fly back.
        game.Release(game.PlacePoint(piece, miss));
        EXPECT_EQ(game.Board().FlyingBack(), !c.snaps);
        // One second outlasts the fly-back and the regrowth, 0.5 s together, so the next case
        // begins with a settled list.
        game.StepSeconds(1);
        EXPECT_FALSE(game.Board().OnDrag());
        game.Board().m_OffSet.z = 0;
    }
}

TEST_F(Board, ARejectedPieceFliesBackAtHalfSizeAndItsEntryGrowsBack)
{
    const int piece = ReachablePiece();
    // This reference is used to the end of the test, which works because a rejected piece keeps
    // its entry; a snap would remove it.
    ItemController& entry = *game.Entry(piece);
    RectTransform& entryRect = RectTransform::Of(entry.GetObject());
    const Vec2 size = entryRect.GetSizeDelta();
    // An offset of (2, 2) is about 2.8 units from the place, far beyond the snap distance of 0.5.
    const Vec2 away = game.PlacePoint(piece, {2, 2});

    game.TakeEntry(piece);
    // The first held frame already lifts the piece by the offset above its spawn point.
    const Vec3 spawnPoint = game.Board().Piece()->GetTransform().Position() - game.Board().m_OffSet;
    EXPECT_FALSE(entry.GetObject().ActiveSelf()) << "hidden while its piece is dragged";
    EXPECT_EQ(entryRect.GetSizeDelta(), Vec2{}) << "collapsed in the list";
    game.Move(away);
    game.Release(away);
    PieceController* flying = game.Board().Piece();
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(game.Board().OnDrag()) << "the fly-back keeps the drag state on";

    // Stops one frame short of the end, the last moment at which the piece still exists and its
    // nearly final scale and position can be read. The tolerances below cover the part of the move
    // that is left.
    game.StepSeconds(0.2 - GameWorld::FRAME);
    ASSERT_TRUE(game.Board().Piece());
    EXPECT_NEAR(flying->GetTransform().LocalScale().x, LevelController::FLY_BACK_SCALE, 0.01);
    EXPECT_NEAR(flying->GetTransform().Position().x, spawnPoint.x, 0.05);
    EXPECT_NEAR(flying->GetTransform().Position().y, spawnPoint.y, 0.05);
    EXPECT_FALSE(entry.GetObject().ActiveSelf());
    game.StepSeconds(GameWorld::FRAME);
    EXPECT_FALSE(game.Board().Piece()) << "destroyed when its move ends, 0.2 s after the release";
    EXPECT_FALSE(game.Board().OnDrag());
    EXPECT_TRUE(entry.GetObject().ActiveSelf());

    // Half of the 0.3 s regrowth, so the width must lie strictly between nothing and the full
    // size.
    game.StepSeconds(0.15);
    const Vec2 halfway = entryRect.GetSizeDelta();
    EXPECT_GT(halfway.x, 0);
    EXPECT_LT(halfway.x, size.x);
    game.StepSeconds(0.15);
    EXPECT_EQ(entryRect.GetSizeDelta(), size) << "back to its size 0.3 s after the fly-back";
}

TEST_F(Board, AnEntryTakenAgainWhileItGrowsBackKeepsItsWholeSize)
{
    const int piece = ReachablePiece();
    RectTransform& entryRect = RectTransform::Of(game.Entry(piece)->GetObject());
    const Vec2 size = entryRect.GetSizeDelta();
    // Dropped over the list, far from its place.
    const Vec2 away = game.EntryPoint(piece) + Vec2{0, 30};
    // The second round takes the entry while it is still growing. If that take stored the current
    // width as the one to return to, the entry would stay too small after the last wait.
    for (int round = 0; round < 2; ++round) {
        game.DragEntryTo(piece, away);
        // The extra 0.1 s ends inside the 0.3 s regrowth: the entry is active again but not yet at
        // its full width.
        game.StepSeconds(LevelController::FLY_BACK_SECONDS + 0.1);
        ASSERT_NE(game.Entry(piece), nullptr);
        ASSERT_TRUE(game.Entry(piece)->GetObject().ActiveSelf());
        ASSERT_LT(entryRect.GetSizeDelta().x, size.x) << "growing back";
    }
    game.StepSeconds(1);
    EXPECT_EQ(entryRect.GetSizeDelta(), size);
}

TEST(EntryGrowth, AnEntryTakenWhileItPopsInRegrowsToItsWholeSize)
{
    GameWorld game;
    // Opened with false so that the entries are still growing in when the search below starts.
    game.OpenLevel(3, false);
    // Works out the final size from the picture's rectangle, since the entry's own size is only
    // partial while it grows.
    const auto fullSize = [&game](int piece) {
        const Rect& picture = game.Board().m_LstSprites[static_cast<size_t>(piece)]->rect;
        return ItemController::SizeFor(picture.width, picture.height);
    };
    int piece = -1;
    ASSERT_TRUE(game.StepUntil([&] {
        for (int open : game.OpenPiecesOfCurrentPart()) {
            const float width = RectTransform::Of(game.Entry(open)->GetObject()).GetSizeDelta().x;
            // The lower bound demands that growth has visibly begun, and the margin of 1 below the
            // full width keeps the choice clear of an entry that is all but finished.
            if (game.EntryPressable(open) && width > ItemController::EXTRA_WIDTH && width < fullSize(open).x - 1) {
                piece = open;
                return true;
            }
        }
        return false;
    })) << "an entry of the part still growing in";
    RectTransform& entryRect = RectTransform::Of(game.Entry(piece)->GetObject());
    const Vec2 away = game.TakeEntry(piece) + Vec2{0, 40};
    ASSERT_TRUE(game.Board().OnDrag());
    game.Move(away);
    game.Release(away);
    // Covers the whole way back, fly-back and then regrowth, with 0.1 s to spare.
    game.StepSeconds(LevelController::FLY_BACK_SECONDS + LevelController::ENTRY_REGROW_SECONDS + 0.1);
    EXPECT_EQ(entryRect.GetSizeDelta(), fullSize(piece)) << "back to the size its set-up fitted, not the size it had when taken";
}

TEST_F(Board, PressesDuringADragOrAFlyBackStartNothing)
{
    const int piece = ReachablePiece();
    // Another entry in view: the one just after it in the list.
    int other = -1;
    // A match overwrites the one before, so the last pressable entry wins. Empty slots in the list
    // are skipped, and -1 means that none was found.
    for (const auto& entry : game.Game().m_LstItem)
        if (entry && entry->id() != piece && game.EntryPressable(entry->id()))
            other = entry->id();
    ASSERT_NE(other, -1);

    game.TakeEntry(piece);
    PieceController* dragged = game.Board().Piece();
    // A second press while the first is held (another finger, or a press the device lost the release of), taking its piece.
    game.TakeEntry(other);
    EXPECT_EQ(game.Board().Piece(), dragged);
    EXPECT_TRUE(game.Entry(other)->GetObject().ActiveSelf());

    // 2.5 units off its place, so the move cannot snap the piece and the release must start a
    // fly-back.
    const Vec2 away = game.PlacePoint(piece, {0, 2.5f});
    game.Move(away);
    game.Release(away);
    ASSERT_TRUE(game.Board().FlyingBack());
    const Vec3 flyingFrom = dragged->GetTransform().Position();
    // Pressed at once on the flying piece's own place, and held there.
    game.Press(game.PlacePoint(piece));
    game.Move(game.PlacePoint(piece));
    EXPECT_EQ(game.Board().Piece(), dragged) << "no new piece during the fly-back";
    EXPECT_EQ(game.Board().ItemCount(), 0) << "the flying piece does not snap";
    EXPECT_NE(game.Entry(piece), nullptr);
    EXPECT_LT(dragged->GetTransform().Position().y, flyingFrom.y) << "it keeps flying back instead of following the pointer";
    game.Release(game.PlacePoint(piece));
    const Vec2 lifted = game.TakeEntry(other);
    EXPECT_EQ(game.Board().Piece(), dragged) << "Spawn stays ignored until the fly-back ends";
    game.Release(lifted);

    // Longer than the whole fly-back of 0.2 s, so the drag state must be off and the next press
    // counts again.
    game.StepSeconds(0.25);
    EXPECT_FALSE(game.Board().OnDrag());
    game.TakeEntry(other);
    EXPECT_NE(game.Board().Piece(), nullptr);
    EXPECT_EQ(game.Board().Piece()->m_ID, other) << "after the fly-back a press spawns again";
}

TEST_F(Board, APressWhoseRayMeetsNothingMakesNoPieceAndLeavesEverythingAsItWas)
{
    const int first = ReachablePiece();
    // The placed piece remains the board's current piece. That makes it the one a failed press
    // could wrongly drag or send back, so its position is noted once it has had 2 s to settle.
    game.PlacePiece(first);
    game.StepSeconds(2);
    const Vec3 placedAt = game.Board().Piece()->GetTransform().Position();
    const int piece = ReachablePiece();
    ItemController& entry = *game.Entry(piece);
    const Vec2 size = RectTransform::Of(entry.GetObject()).GetSizeDelta();

    // With the collider off, the press ray has nothing to hit, while the entry itself can still be
    // pressed.
    game.Board().GetObject().FindChild("Touch Area")->GetComponent<BoxCollider>()->SetEnabled(false);
    Log::Capture log;
    game.TakeEntry(piece);
    EXPECT_EQ(log.Count(Log::Level::Info, "meets no part of the board"), 1);
    EXPECT_FALSE(game.Board().OnDrag());
    EXPECT_TRUE(entry.GetObject().ActiveSelf());
    EXPECT_EQ(RectTransform::Of(entry.GetObject()).GetSizeDelta(), size);
    ASSERT_NE(game.Board().Piece(), nullptr) << "the piece placed before is still there";
    EXPECT_EQ(game.Board().Piece()->m_ID, first);
    // The pointer goes through a full move and release after the failed press, because a drag left
    // half started would show itself only here.
    game.Move(game.PlacePoint(piece));
    game.Release(game.PlacePoint(piece));
    game.StepSeconds(0.5);
    ASSERT_NE(game.Board().Piece(), nullptr);
    EXPECT_EQ(game.Board().Piece()->GetTransform().Position(), placedAt) << "neither moved nor flown back";
    EXPECT_EQ(game.Board().ItemCount(), 1);
}

TEST_F(Board, AFullPartRevealsTheNextWithAnEmptyBarAndTheCounterGoesDown)
{
    // One is taken off because the first element is the part's outline object, not a piece, as the
    // check on the second part below confirms.
    const int partPieces = static_cast<int>(game.Board().Pieces().size()) - 1;
    const int total = static_cast<int>(game.Board().m_LstSprites.size());
    Slider& bar = *game.Game().m_Progression;
    Label& counter = *game.Game().m_TextItemCount;
    EXPECT_EQ(counter.GetText(), std::to_string(total) + "/" + std::to_string(total));
    for (int placed = 1; placed <= partPieces; ++placed) {
        SCOPED_TRACE("placement " + std::to_string(placed));
        game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
        EXPECT_EQ(counter.GetText(), std::to_string(total - placed) + "/" + std::to_string(total));
        EXPECT_EQ(game.OneShotsOf(GameController::CLICK_SFX), placed);
        // The last placement is left out because it already reveals the next part and resets the
        // bar to 0. With four pieces the loop would see 0.25, 0.5 and 0.75.
        if (placed < partPieces) {
            EXPECT_FLOAT_EQ(bar.GetValue(), static_cast<float>(placed) / partPieces);
        }
    }
    EXPECT_EQ(game.Board().HintCount(), 2);
    EXPECT_EQ(bar.GetValue(), 0) << "the next part starts empty";
    EXPECT_EQ(game.Board().ValidPieceCountInPart(), 0);
    const HintController& second = *game.Board().LstHint()[1];
    EXPECT_EQ(game.Board().Pieces().front().Get(), &second.GetObject());
    const HintController& first = *game.Board().LstHint()[0];
    game.StepSeconds(5);
    EXPECT_FLOAT_EQ(second.m_Sprite->GetColor().a, 1) << "the new part's outline shows 5 s after its reveal";
    EXPECT_FLOAT_EQ(first.m_Sprite->GetColor().a, 0) << "the finished part's outline is gone";
}

TEST_F(Board, TheCKeyCompletesTheLevelOnlyWithDebugKeysOn)
{
    struct Case {
        const char* name;
        bool debugKeys;
    };
    // The order matters: both cases share one game, and a level completed by the first would still
    // be completed in the second. So the case that must do nothing runs first.
    for (const Case c : {Case{"a player's keyboard", false}, Case{"debug keys", true}}) {
        SCOPED_TRACE(c.name);
        GameplaySettings::Of(game.Runtime()).debugKeys = c.debugKeys;
        game.World().PressKey(Key::C);
        EXPECT_EQ(game.Board().Completed(), c.debugKeys);
        EXPECT_EQ(game.Game().Completed(), c.debugKeys);
    }
}

} // namespace
