/*
 * Checks how a level's progress travels between the board, the user record and the key-value
 * store. The Resume tests write a record first and then open the level, looking at what the board,
 * the places, the entries and the counters make of it. The Storage tests go the other way: they
 * play, press Back or send the game to the background, and decode the stored string again to see
 * what was really written. Record changes must therefore come before OpenLevel, which sets the
 * board up from them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "content/LevelManifest.h"
#include "data/User.h"
#include "data/UserDataCodec.h"
#include "gameplay/GameplaySettings.h"
#include "gameplay/HintController.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "framework/view/Manager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace Engine;
using GameTesting::GameWorld;

namespace {

/// The record as the store holds it now.
UserData Stored(GameWorld& game)
{
    // Decoded afresh from the store's string on each call, so a change made to User::data()
    // without a save does not show up here.
    return UserDataCodec::Read(game.Runtime().Store().GetString(User::USER_DATA_KEY)).data;
}

std::vector<std::string> PiecesOf(const UserData& record, int level)
{
    // A level without a list and one with an empty list both give an empty vector; where the
    // difference matters, the tests ask the record with Contains. The copy lets callers pass a
    // temporary record.
    const PieceList list = record.GetCurrentPiecesCompleted(level);
    return list ? *list : std::vector<std::string>();
}

/// The pieces of each part of a shipped level, from its manifest.
std::vector<std::vector<int>> PartsOf(int level)
{
    // A manifest that cannot be read gives no parts, which the caller's check on the number of
    // parts catches; the error text is dropped.
    std::string error;
    const auto manifest = Content::ReadLevelManifest(
        std::filesystem::path(PIECEWISE_BUILD_ASSET_DIR) / "Levels" / ("Level " + std::to_string(level)) / "level.json", error);
    std::vector<std::vector<int>> parts;
    if (manifest)
        for (const auto& part : manifest->parts)
            parts.push_back(part.pieces);
    return parts;
}

float PlaceAlpha(GameWorld& game, int piece)
{
    return game.Place(piece)->GetComponent<SpriteRenderer>()->GetColor().a;
}

TEST(Resume, ALevelLeftInItsThirdPartComesBackWithItsPiecesInPlace)
{
    constexpr int LEVEL = 4;
    const std::vector<std::vector<int>> parts = PartsOf(LEVEL);
    ASSERT_GE(parts.size(), 3u);
    GameWorld game;
    auto placed = std::make_shared<std::vector<std::string>>();
    for (int part = 0; part < 2; ++part)
        for (int piece : parts[static_cast<size_t>(part)])
            placed->push_back(std::to_string(piece));
    const std::vector<int>& third = parts[2];
    // The second and fourth pieces, not the first two, so that a resume which merely counted
    // placed pieces and filled the part from its start would fail.
    placed->push_back(std::to_string(third[1]));
    placed->push_back(std::to_string(third[3]));
    UserData& record = User::data();
    record.current_normal_level = LEVEL;
    // The value set counts parts from 1, while GetCurrentLevelHint gives the part counted from 0:
    // 3 is set for the third part and 2 is read back.
    record.SetCurrentLevelHint(LEVEL, 3);
    record.SaveCurrentPiecesCompleted(LEVEL, placed);
    record.SaveTotal(LEVEL, 16);
    User::Save();

    game.OpenLevel(LEVEL);
    EXPECT_EQ(game.Board().HintCount(), 3);
    // Compares the pointers, so a copy with equal contents would fail.
    EXPECT_EQ(game.Board().LstPiecesCompleted(), placed) << "the board appends to the record's own list";
    EXPECT_EQ(game.Board().ValidPieceCountInPart(), 2);
    EXPECT_FLOAT_EQ(game.Game().m_Progression->GetValue(), 2.0f / static_cast<float>(third.size()));
    for (size_t part = 0; part < parts.size(); ++part)
        for (int piece : parts[part]) {
            SCOPED_TRACE("piece " + std::to_string(piece));
            const bool shown = part < 2 || piece == third[1] || piece == third[3];
            EXPECT_EQ(PlaceAlpha(game, piece), shown ? 1.0f : 0.0f);
            EXPECT_EQ(game.Entry(piece) == nullptr, shown) << "entries only for pieces not placed";
            if (shown) {
                EXPECT_EQ(game.Place(piece)->GetComponent<SpriteRenderer>()->GetSortingOrder(), piece);
            }
        }
    // Worked out before the next placement, because the board appends to the very list `placed`
    // points to and its size would then already include the new piece.
    const int entries = 16 - static_cast<int>(placed->size());
    EXPECT_EQ(game.Game().m_TextItemCount->GetText(), std::to_string(entries) + "/16");

    game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
    EXPECT_EQ(game.Game().m_TextItemCount->GetText(), std::to_string(entries - 1) + "/16");
    EXPECT_FLOAT_EQ(game.Game().m_Progression->GetValue(), 3.0f / static_cast<float>(third.size()));
}

TEST(Resume, AStoredHintValueOutsideThePartsResumesInTheNearestPartThatExists)
{
    struct Case {
        const char* name;
        int stored;
        int hintCount;
        const char* error;
    };
    // Level 3 has two parts, so 9 is brought down to 2, while 0 and -5 are brought up to 1. The
    // value 1 is in range and must log no error.
    const Case cases[] = {
        {"past the last part", 9, 2, "it resumes in part 2"},
        // A stored 0 reads as part -1, before the first.
        {"0", 0, 1, "it resumes in part 1"},
        {"below 0", -5, 1, "it resumes in part 1"},
        {"1, the first part", 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld game;
        User::data().SetCurrentLevelHint(3, c.stored);
        User::Save();
        // Has to exist before the level opens, since the correction is logged while the board is
        // set up.
        Log::Capture log;
        game.OpenLevel(3);
        if (c.error)
            EXPECT_EQ(log.Count(Log::Level::Error, c.error), 1);
        else
            EXPECT_EQ(log.Count(Log::Level::Error, ""), 0);
        EXPECT_EQ(game.Board().HintCount(), c.hintCount);
        EXPECT_FALSE(game.OpenPiecesOfCurrentPart().empty()) << "the part is played as usual";
        game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
        EXPECT_EQ(game.Board().ItemCount(), 1);
    }
}

TEST(Storage, EveryPlacementIsStoredAndTheLastLeavesTheRecordAsTheCompletionWritesIt)
{
    GameWorld game;
    User::data().current_normal_level = 1;
    game.OpenLevel(1);
    const int total = static_cast<int>(game.Board().m_LstSprites.size());
    int placements = 0;
    while (!game.Board().Completed()) {
        const std::vector<int> open = game.OpenPiecesOfCurrentPart();
        ASSERT_FALSE(open.empty());
        // Ends the test when a piece fails to land; otherwise the level would never complete and
        // the loop would not stop.
        ASSERT_LT(placements, total) << "a placement did not land";
        game.PlacePiece(open.front());
        ++placements;
        SCOPED_TRACE("after placement " + std::to_string(placements));
        const UserData stored = Stored(game);
        // Before the last placement the store must mirror the board, so in the second part, with a
        // hint count of 2, the stored part reads 1. The last placement instead clears the level's
        // progress, keeps its total and moves the current level from 1 to 2.
        if (placements < total) {
            EXPECT_EQ(PiecesOf(stored, 1), *game.Board().LstPiecesCompleted());
            EXPECT_EQ(stored.GetCurrentLevelHint(1), game.Board().HintCount() - 1);
            EXPECT_EQ(stored.TotalItem(1), total);
            EXPECT_EQ(stored.current_normal_level, 1);
        } else {
            EXPECT_FALSE(stored.current_level_hints.Contains(1)) << "the completion removed the hint value";
            EXPECT_FALSE(stored.current_pieces_completed.Contains(1)) << "and the placed pieces";
            EXPECT_EQ(stored.TotalItem(1), total);
            EXPECT_EQ(stored.current_normal_level, 2);
        }
        game.StepSeconds(0.1);
    }
    EXPECT_EQ(placements, total);
}

TEST(Storage, BackOrAPauseBeforeTheSetUpReadTheSavedProgressKeepsIt)
{
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "Back" : "going to the background");
        GameWorld game;
        auto placed = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"0", "1"});
        User::data().SetCurrentLevelHint(4, 3);
        User::data().SaveCurrentPiecesCompleted(4, placed);
        User::Save();
        // A quick fade lets the player press Back before the board's set-up has begun.
        Orvel::View::Manager::SetSceneFadeInDuration(0.1f);
        game.OpenLevel(4, false);
        // The case depends on this moment: the board still holds its empty starting state, and
        // storing that on Back or on a pause would overwrite the third part and the two pieces
        // saved above.
        ASSERT_EQ(game.Board().HintCount(), 0) << "the set-up has not read the saved progress yet";
        if (back)
            game.TapButton(*game.Game().m_BackButton);
        else
            game.Runtime().NotifyApplicationPause(true);
        const UserData stored = Stored(game);
        EXPECT_EQ(stored.GetCurrentLevelHint(4), 2) << "still the third part";
        EXPECT_EQ(PiecesOf(stored, 4), *placed);
    }
}

TEST(Storage, ThePiecesPlacedWhileTheListIsBuiltAreNotCountedInIt)
{
    GameWorld game;
    game.OpenLevel(3, false);
    // Waits for an entry that is in view and wider than the fixed extra width, which means its
    // picture's width has already been added and it can be dragged while later entries are still
    // to come.
    ASSERT_TRUE(game.StepUntil([&game] {
        for (int piece : game.OpenPiecesOfCurrentPart())
            if (game.EntryInView(piece) && RectTransform::Of(game.Entry(piece)->GetObject()).GetSizeDelta().x > ItemController::EXTRA_WIDTH)
                return true;
        return false;
    }));
    ASSERT_LT(game.Game().rans.size(), 12u) << "the list is still being built";
    for (int piece : game.OpenPiecesOfCurrentPart())
        if (game.EntryInView(piece)) {
            // Dragged directly, without PlacePiece's scrolling first, as the entry is already in
            // view. One placement is enough.
            game.DragEntryTo(piece, game.PlacePoint(piece));
            break;
        }
    ASSERT_EQ(game.Board().ItemCount(), 1);
    game.StepSeconds(1);
    ASSERT_EQ(game.Game().rans.size(), 12u);
    // All twelve pieces have been gone through by now, yet the one placed during the build must be
    // missing from the first number.
    EXPECT_EQ(game.Game().m_TextItemCount->GetText(), "11/12");
}

TEST(Storage, GoingToTheBackgroundStoresTheBoardsProgressButNeverAFinishedLevel)
{
    GameWorld game;
    game.OpenLevel(3);
    game.PlacePiece(game.OpenPiecesOfCurrentPart().front());
    // As if the last store had not reached the disk.
    game.Runtime().Store().SetString(User::USER_DATA_KEY, UserDataCodec::Write(UserData()));
    // The store was just overwritten with an empty record, so the pieces found next can come only
    // from this pause and not from the save made at the placement.
    game.Runtime().NotifyApplicationPause(true);
    EXPECT_EQ(PiecesOf(Stored(game), 3), *game.Board().LstPiecesCompleted());
    game.Runtime().NotifyApplicationPause(false);

    GameplaySettings::Of(game.Runtime()).debugKeys = true;
    game.World().PressKey(Key::C);
    ASSERT_TRUE(game.Game().Completed());
    // Completing the level removed its pieces from the record, and a pause that stored the board's
    // list regardless would bring the finished level back as one in progress.
    game.Runtime().NotifyApplicationPause(true);
    EXPECT_FALSE(Stored(game).current_pieces_completed.Contains(3));
}

} // namespace
