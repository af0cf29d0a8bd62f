/*
 * Checks the ledger that follows a play and compares it with the record the game stored. A ledger
 * starts from an earlier record, is told of taps, completions, claims and exits in the order they
 * happen, and works out what should be stored. Comparing returns one sentence for each difference
 * and nothing when both agree. Two helpers describe the same play, one as a record and one as
 * ledger calls, so they must be changed together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "app/play/PlayLedger.h"

namespace {

using App::PlayLedger;

/// A record that holds exactly what playing levels 1 and 2 and leaving level 3
/// with 4 of its 12 pieces on the board stores.
UserData PlayedRecord()
{
    UserData record;
    record.current_normal_level = 3;
    record.last_level_clicked = 3;
    // The sum of the two claims in the ledger's play, 34 and 36.
    record.money = 70;
    record.current_level_hints.Set(1, 1);
    record.current_level_hints.Set(2, 1);
    record.current_level_hints.Set(3, 1);
    // Only the number of pieces matters to the comparison; levels 1 and 2 have no list because
    // they were completed.
    record.current_pieces_completed.Set(3, std::make_shared<std::vector<std::string>>(std::vector<std::string>{"4", "0", "7", "2"}));
    record.total_item.Set(1, 8);
    record.total_item.Set(2, 10);
    record.total_item.Set(3, 12);
    return record;
}

PlayLedger PlayedLedger()
{
    // Starts from an empty record, as for a new player. Completing levels 1 and 2 then moves the
    // current level to 3.
    PlayLedger ledger{UserData{}};
    ledger.LevelTapped(1);
    ledger.LevelCompleted(1, 8);
    ledger.NextPressed(1);
    ledger.Claimed(34);
    ledger.LevelTapped(2);
    ledger.LevelCompleted(2, 10);
    ledger.NextPressed(2);
    ledger.Claimed(36);
    ledger.LevelTapped(3);
    // Left with 4 of 12 pieces placed, so the ledger expects a list of four for this level.
    ledger.LevelLeft(3, 4, 12);
    return ledger;
}

TEST(PlayLedger, AgreesWithTheRecordThePlayStored)
{
    const PlayLedger ledger = PlayedLedger();
    EXPECT_EQ(ledger.CurrentLevel(), 3);
    EXPECT_EQ(ledger.Money(), 70);
    EXPECT_TRUE(ledger.Compare(PlayedRecord()).empty());
}

// Each case spoils one value of a matching record and must give exactly one sentence, so a fault
// in one value may not raise a second report.
TEST(PlayLedger, TellsEachWayTheStoredRecordDiffers)
{
    struct Case {
        const char* name;
        std::function<void(UserData&)> damage;
        const char* expected;
    };
    const Case cases[] = {
        {"a claim lost", [](UserData& r) { r.money = 36; }, "the money is 36, played 70"},
        {"a level not opened", [](UserData& r) { r.current_normal_level = 2; }, "the current level is 2, played 3"},
        {"the tap not stored", [](UserData& r) { r.last_level_clicked = 2; }, "the level tapped last is 2, played 3"},
        {"a completed level written back as unfinished",
         [](UserData& r) { r.current_pieces_completed.Set(2, std::make_shared<std::vector<std::string>>(10, "1")); },
         "level 2 was completed, yet 10 placed pieces are stored for it"},
        {"Next not stored", [](UserData& r) { r.current_level_hints.Set(1, 3); }, "level 1 was closed with Next, yet its hint value is 3"},
        {"a placement lost", [](UserData& r) { r.current_pieces_completed.Find(3)->get()->pop_back(); },
         "level 3's stored placed pieces is 3, played 4"},
        {"the progress lost", [](UserData& r) { r.current_pieces_completed.Remove(3); }, "level 3's stored placed pieces is 0, played 4"},
        {"a total missing", [](UserData& r) { r.total_item.Remove(2); }, "level 2's piece total is 0, played 10"},
    };
    const PlayLedger ledger = PlayedLedger();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new record for each case: some cases change the piece list through its shared pointer,
        // and a reused record would carry that damage on.
        UserData record = PlayedRecord();
        test.damage(record);
        const std::vector<std::string> differences = ledger.Compare(record);
        // Must stop the test on failure, because front() on an empty vector is undefined.
        ASSERT_EQ(differences.size(), 1u);
        EXPECT_EQ(differences.front(), test.expected);
    }
}

// Completing level 2 while level 4 is current opens nothing. Leaving a second replay after 3 of 10
// pieces then replaces the completed state, so three pieces are expected in the record.
TEST(PlayLedger, AReplayLeavesTheCurrentLevelAndAReplayLeftHalfWayKeepsItsPieces)
{
    UserData before;
    before.current_normal_level = 4;
    PlayLedger ledger(before);
    ledger.LevelTapped(2);
    ledger.LevelCompleted(2, 10);
    EXPECT_EQ(ledger.CurrentLevel(), 4) << "an earlier level opens nothing";
    ledger.LevelTapped(2);
    ledger.LevelLeft(2, 3, 10);

    UserData stored = before;
    stored.last_level_clicked = 2;
    stored.total_item.Set(2, 10);
    // The record has no list for level 2 yet, which counts as 0 pieces.
    EXPECT_EQ(ledger.Compare(stored), std::vector<std::string>{"level 2's stored placed pieces is 0, played 3"});
    stored.current_pieces_completed.Set(2, std::make_shared<std::vector<std::string>>(3, "5"));
    EXPECT_TRUE(ledger.Compare(stored).empty());
}

TEST(PlayLedger, BackAfterTheLastPieceKeepsTheLevelCompleted)
{
    PlayLedger ledger{UserData{}};
    ledger.LevelCompleted(1, 8);
    // Leaving with 8 of 8 pieces is not an unfinished level, so no stored pieces are expected and
    // level 2 stays open.
    ledger.LevelLeft(1, 8, 8);
    UserData stored;
    stored.current_normal_level = 2;
    stored.total_item.Set(1, 8);
    EXPECT_TRUE(ledger.Compare(stored).empty());
}

TEST(PlayLedger, MoneyStopsAtTheLargestInt)
{
    UserData before;
    // A claim of 70 would pass the limit by 60, and signed overflow is undefined, so the sum has
    // to stop at the maximum.
    before.money = std::numeric_limits<int>::max() - 10;
    PlayLedger ledger(before);
    ledger.Claimed(70);
    EXPECT_EQ(ledger.Money(), std::numeric_limits<int>::max());
}

TEST(PlayLedger, LevelsTheLibraryLeavesOutArePassed)
{
    UserData before;
    before.current_normal_level = 2;
    PlayLedger ledger(before);
    // Level 2 is current but not among the levels shown, and neither is 3, so the ledger moves to
    // 4.
    ledger.LibraryShows(4, {1, 4, 5});
    EXPECT_EQ(ledger.CurrentLevel(), 4) << "levels 2 and 3 are left out";
    // Levels 2 and 3 appearing again must not take the current level back.
    ledger.LibraryShows(4, {1, 2, 3, 4});
    EXPECT_EQ(ledger.CurrentLevel(), 4);

    PlayLedger shown(before);
    // Level 2 is in the list, so the 4 given beside it does not move the ledger by itself.
    shown.LibraryShows(4, {1, 2, 3, 4});
    EXPECT_EQ(shown.CurrentLevel(), 2) << "a current level the library shows is not passed";
}

} // namespace
