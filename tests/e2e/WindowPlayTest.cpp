/*
 * Plays the real program through its window and checks what a player would see and what is left on
 * disk. Tests in this suite share a single virtual display, while each has a data folder of its
 * own in which the game keeps its state. A test starts a game, waits for a probe that meets a
 * condition, and takes the coordinates for its next tap or drag from that same probe. Failure
 * messages carry the game's report, because the game runs as a separate process and the test sees
 * it just through the probe, its output and its exit status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "WindowWorld.h"
#include "app/play/StoredRecord.h"
#include "support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Testing::VirtualDisplay;
using Testing::WindowGame;

/// The pieces on the board as the probe lists them.
std::set<int> Placed(const json& probe)
{
    std::set<int> placed;
    // A null probe or one without the list counts as an empty board, so callers may pass the
    // result of Probe() unchecked.
    if (probe.contains("placed"))
        for (const json& piece : probe["placed"])
            placed.insert(piece.get<int>());
    return placed;
}

bool OnGameScreen(const json& probe)
{
    // The entries must be present because PlacePieces indexes them on a const probe, where
    // nlohmann's operator[] requires the key to exist.
    return probe["screen"] == "Game" && probe["busy"] == false && probe.contains("entries");
}

/// The card of a level in view, or null JSON.
json Card(const json& probe, int level)
{
    if (probe.contains("cards"))
        for (const json& card : probe["cards"])
            if (card["level"] == level)
                return card;
    // Callers index the result with ["look"] directly: on a null temporary that yields null, so a
    // missing card makes the comparison fail instead of throwing.
    return nullptr;
}

// The display is created once for the suite because starting a server is slow, and it is reached
// through a static pointer. The data folder is a fixture member, so it outlives the games declared
// in a test body and can be handed to a second game.
class WindowPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_Display = new VirtualDisplay; }
    static void TearDownTestSuite()
    {
        delete s_Display;
        s_Display = nullptr;
    }
    void SetUp() override
    {
        // Without a display number no window can open, so the test is skipped with the reason
        // instead of failing.
        if (!s_Display->Number())
            GTEST_SKIP() << s_Display->Reason();
    }

    /// Drags pieces of the current part from the list onto their places, as a
    /// person does, until `count` more are on the board or the picture is
    /// finished; swipes the list above its cells when no such piece shows.
    void PlacePieces(WindowGame& game, int count)
    {
        int swipes = 0;
        // The goal is counted from the board as it stands: with 3 pieces down and a count of 2,
        // the loop runs until 5 are placed.
        const int goal = static_cast<int>(Placed(game.Probe()).size()) + count;
        // Swipes and drops use up the same 80 attempts, which keeps a stuck game from looping
        // forever.
        for (int attempt = 0; attempt < 80; ++attempt) {
            const json probe = game.WaitFor([](const json& p) { return OnGameScreen(p); }, 20s);
            // ASSERT and FAIL return from this helper only, which is why it returns void; the
            // calling test carries on after them.
            ASSERT_FALSE(probe.is_null()) << game.Report();
            if (static_cast<int>(Placed(probe).size()) >= goal || !Testing::TapRect(probe, "Next Button").is_null())
                return;
            // An entry can be dragged when it belongs to the current part and the probe gives its
            // drop point.
            const auto entry = std::find_if(probe["entries"].begin(), probe["entries"].end(),
                                            [](const json& e) { return e["current"] == true && e.contains("drop"); });
            if (entry == probe["entries"].end()) {
                // The part's pieces are further along the list: swipe it, left a few times, then right.
                const json& list = probe["list"];
                // Four pixels below the list's top edge is still inside the list but above the
                // cells, so the drag scrolls instead of picking up a piece.
                const int y = list[1].get<int>() + 4;
                const int middle = list[0].get<int>() + list[2].get<int>() / 2;
                // For a list 720 wide starting at x = 0, the middle is 360 and the reach 240.
                // Swipes 0 to 3 run from 480 to 240, swipes 4 to 7 from 240 to 480, and then the
                // cycle repeats, so both directions are searched.
                const int reach = list[2].get<int>() / 3 * (swipes++ % 8 < 4 ? -1 : 1);
                game.Drag(middle - reach / 2, y, middle + reach / 2, y, 8);
                // No probe condition tells when a swipe is over, so a fixed pause comes before the
                // next look at the entries.
                std::this_thread::sleep_for(700ms);
                continue;
            }
            const size_t before = Placed(probe).size();
            // Out of the list upward first: a sideways move there scrolls it.
            const int aboveList = probe["list"][1].get<int>() - 20;
            game.LiftAndDrag((*entry)["centre"][0], (*entry)["centre"][1], aboveList, (*entry)["drop"][0], (*entry)["drop"][1]);
            // The result is ignored on purpose: if the piece has not landed after 3 seconds, the
            // next attempt reads a new probe and chooses again.
            game.WaitFor([&](const json& p) { return Placed(p).size() > before; }, 3s);
        }
        FAIL() << "the pieces were not placed\n" << game.Report();
    }

    static VirtualDisplay* s_Display;
    Testing::TempFolder m_Data;
};

VirtualDisplay* WindowPlay::s_Display = nullptr;

// Follows one level from the library to the stored record. The reward read from the offer is kept
// so that it can be compared with the money on disk at the end.
TEST_F(WindowPlay, LevelOneIsPlayedToTheCompletedScreenAndBackToTheLibraryAndClosingTheWindowKeepsTheRecord)
{
    WindowGame game(*s_Display, m_Data.Path());
    const json library = game.WaitForScreen("LibraryNew");
    ASSERT_FALSE(library.is_null()) << game.Report();
    ASSERT_EQ(Card(library, 1)["look"], "current");
    ASSERT_TRUE(game.TapNamed(library, "Level 1"));

    // Waiting for a non-empty list as well as the screen means the pieces can be dragged as soon
    // as PlacePieces starts.
    ASSERT_FALSE(game.WaitFor([](const json& p) { return OnGameScreen(p) && p["level"] == 1 && !p["entries"].empty(); }, 20s).is_null())
        << game.Report();
    PlacePieces(game, 8);
    const json finished = game.WaitFor([](const json& p) { return !Testing::TapRect(p, "Next Button").is_null(); }, 15s);
    ASSERT_FALSE(finished.is_null()) << "Next comes once the picture is complete\n" << game.Report();
    EXPECT_EQ(Placed(finished).size(), 8u);
    ASSERT_TRUE(game.TapNamed(finished, "Next Button"));

    const json offer = game.WaitFor([](const json& p) { return p["screen"] == "Completed" && p["claimShown"] == true; }, 20s);
    ASSERT_FALSE(offer.is_null()) << game.Report();
    const int reward = offer["reward"];
    EXPECT_GE(reward, 30);
    EXPECT_LE(reward, 39);
    ASSERT_TRUE(game.TapNamed(offer, "Claim"));

    // The wait includes the look of card 2, so a library that is showing but has not yet moved on
    // to the next level does not end it.
    const json back = game.WaitFor(
        [](const json& p) { return p["screen"] == "LibraryNew" && p["busy"] == false && Card(p, 2)["look"] == "current"; }, 20s);
    ASSERT_FALSE(back.is_null()) << "the library opens on the next picture\n" << game.Report();
    EXPECT_EQ(Card(back, 1)["look"], "completed");

    ASSERT_TRUE(game.CloseWindow());
    // The record is read after the process has ended, so the game cannot still be writing it.
    EXPECT_EQ(game.WaitForExit(), 0) << game.Report();
    const App::StoredRecord stored = App::ReadStoredRecord(m_Data.Path() / "piecewise.store");
    ASSERT_TRUE(stored.record) << stored.problem;
    EXPECT_EQ(stored.record->current_normal_level, 2);
    EXPECT_EQ(stored.record->last_level_clicked, 1);
    // The money equals the reward exactly, since the test began with a new data folder and claimed
    // once.
    EXPECT_EQ(stored.record->money, reward);
    EXPECT_FALSE(stored.record->current_pieces_completed.Contains(1));
    EXPECT_EQ(stored.record->TotalItem(1), 8);
}

// SIGKILL cannot be handled, so the game gets no chance to save on its way out; the pieces found
// by the second run must have been stored during play.
TEST_F(WindowPlay, AGameKilledMidLevelReopensTheLevelWithTheSamePiecesInPlace)
{
    std::set<int> placed;
    {
        WindowGame game(*s_Display, m_Data.Path(), {"--level", "2"});
        ASSERT_FALSE(game.WaitFor([](const json& p) { return OnGameScreen(p) && p["level"] == 2 && !p["entries"].empty(); }, 20s).is_null())
            << game.Report();
        PlacePieces(game, 3);
        // The set is taken before the kill and compared by piece number afterwards, so three
        // different pieces in place would not pass.
        placed = Placed(game.Probe());
        ASSERT_EQ(placed.size(), 3u) << game.Report();
        game.Kill();
    }
    // Same folder, new process: the constructor deletes the old probe file, so the wait below
    // cannot be met by what the killed game wrote.
    WindowGame again(*s_Display, m_Data.Path(), {"--level", "2"});
    // The set-up shows the saved pieces on the board, then fills the list with the others.
    const json reopened = again.WaitFor(
        [](const json& p) { return OnGameScreen(p) && p["level"] == 2 && Placed(p).size() == 3 && !p["entries"].empty(); }, 20s);
    ASSERT_FALSE(reopened.is_null()) << again.Report();
    EXPECT_EQ(Placed(reopened), placed);
    for (const json& entry : reopened["entries"])
        EXPECT_EQ(placed.count(entry["piece"].get<int>()), 0u) << "a placed piece is not offered again: " << entry.dump();
}

// Answers the question both ways in one run: No has to lead back to a library that takes input,
// and from there the key must open the question again before Yes ends the process with status 0.
TEST_F(WindowPlay, TheBackKeyOnTheLibraryAsksToQuitAndYesEndsTheGame)
{
    WindowGame game(*s_Display, m_Data.Path());
    ASSERT_FALSE(game.WaitForScreen("LibraryNew").is_null()) << game.Report();

    game.PressKey("Escape");
    json question = game.WaitForScreen("Popup", 10s);
    ASSERT_FALSE(question.is_null()) << game.Report();
    EXPECT_EQ(question["text"], "Quit the game?");
    ASSERT_TRUE(game.TapNamed(question, "NoButton"));
    ASSERT_FALSE(game.WaitForScreen("LibraryNew", 10s).is_null()) << "No keeps the game going\n" << game.Report();

    game.PressKey("Escape");
    question = game.WaitForScreen("Popup", 10s);
    ASSERT_FALSE(question.is_null()) << game.Report();
    ASSERT_TRUE(game.TapNamed(question, "YesButton"));
    EXPECT_EQ(game.WaitForExit(), 0) << game.Report();
}

} // namespace
