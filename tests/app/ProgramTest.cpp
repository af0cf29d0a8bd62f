/*
 * Starts the built game as a child process through a shell and judges it from outside: by exit
 * status, printed text and the files it leaves behind. The fixture supplies a temporary data
 * folder whose path goes into the command line, and RunGame hands back the status with both output
 * streams merged. The cases cover refusals at start-up, short runs for a fixed number of frames,
 * the autoplaying bot and the JSON probe. Files are read after RunGame returns, when the process
 * has already ended.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "app/play/StoredRecord.h"
#include "support/TestWorld.h"

namespace {

using Testing::GameRun;
using Testing::RunGame;
using Testing::SummaryOf;

// GoogleTest builds a new fixture for each test, so no saved progress passes from one test to the
// next.
class Program : public ::testing::Test {
protected:
    // The shell splits the command line into words, and the quotes keep a path with spaces in one
    // piece.
    std::string DataDir() const { return "--data-dir '" + data.Path().string() + "'"; }
    Testing::TempFolder data;
};

TEST_F(Program, WithoutADisplaySaysSoAndFails)
{
    // No X display, no Wayland socket (Wayland looks in XDG_RUNTIME_DIR by default); a display
    // found after all would end the run after its frames instead of keeping the test waiting.
    Testing::TempFolder runtimeFolder;
    // The first argument stands in front of the program path, so env starts the game with these
    // variables removed and the empty runtime folder set for that process alone.
    const GameRun run = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR='" + runtimeFolder.Path().string() + "'",
                                DataDir() + " --frames 30");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no display found; use --headless"), std::string::npos) << run.output;
}

TEST_F(Program, RunsHeadlessForTheFramesAskedAndEnds)
{
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", DataDir() + " --headless --frames 30");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(Program, WithoutItsAssetsSaysWhereItLookedAndFails)
{
    Testing::TempFolder empty;
    const GameRun run = RunGame("", DataDir() + " --headless --frames 5 --assets '" + empty.Path().string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no game assets in " + empty.Path().string()), std::string::npos) << run.output;
}

TEST_F(Program, ABadOptionIsExplainedAndFails)
{
    const GameRun run = RunGame("", DataDir() + " --frames abc");
    // Any non-zero status passes, even the -1 that RunCommand gives when no shell could be
    // started, so the message below is what proves the option was refused.
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("must be a whole number of frames, 1 or more"), std::string::npos) << run.output;
}

TEST_F(Program, OpensTheLevelAskedForAfterTheStartUpScreen)
{
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", DataDir() + " --headless --frames 60 --level 3");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("level = 3"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Set up Library"), std::string::npos) << "the library is not built on the way";
}

TEST_F(Program, SavesTheScreenshotItWasAskedFor)
{
    const std::filesystem::path shot = data.Path() / "shot.png";
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", DataDir() + " --screenshot '" + shot.string() + "' --frames 10");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

TEST_F(Program, TheBotPlaysALevelThroughThePointerAndChecksTheStoredRecord)
{
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", DataDir() + " --headless --autoplay 1 --seed 3");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string summary = SummaryOf(run.output);
    EXPECT_NE(summary.find("autoplay: 1 of 1 levels, 8 pieces placed"), std::string::npos) << summary;
    EXPECT_NE(summary.find("the stored record agrees with the play"), std::string::npos) << summary;

    const App::StoredRecord stored = App::ReadStoredRecord(data.Path() / "piecewise.store");
    // Stops here when the record could not be read, because the checks below dereference it.
    ASSERT_TRUE(stored.record) << stored.problem;
    EXPECT_EQ(stored.record->current_normal_level, 2);
    EXPECT_EQ(stored.record->last_level_clicked, 1);
    EXPECT_GE(stored.record->money, 30);
    EXPECT_FALSE(stored.record->current_pieces_completed.Contains(1));

    // The same seed plays the same game again, from the record the first run left.
    Testing::TempFolder again;
    // A fresh folder gives this run the same starting point, as the one above now holds a record
    // at level 2. The summaries can be compared whole because SummaryOf cuts out the wall-clock
    // seconds.
    const GameRun first = RunGame("SDL_AUDIODRIVER=dummy", "--data-dir '" + again.Path().string() + "' --headless --autoplay 1 --seed 3");
    EXPECT_EQ(SummaryOf(first.output), summary) << "a headless run with a seed is repeatable";
}

TEST_F(Program, TheBotThatRunsOutOfFramesSaysSoAndFails)
{
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", DataDir() + " --headless --autoplay 1 --frames 120");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(SummaryOf(run.output).find("autoplay: 0 of 1 levels"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("its 120 frames ran out"), std::string::npos) << run.output;
}

TEST_F(Program, TheProbeWritesWhatTheLibraryShows)
{
    const std::filesystem::path probe = data.Path() / "probe.json";
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", DataDir() + " --headless --frames 150 --probe '" + probe.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream file(probe);
    // With exceptions turned off, broken or cut-short JSON comes back as a discarded value, which
    // the next check reports.
    const nlohmann::json shown = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(shown.is_discarded()) << "the probe is whole JSON";
    EXPECT_EQ(shown["screen"], "LibraryNew");
    EXPECT_EQ(shown["busy"], false) << "150 frames: the library's fade-in is over";
    EXPECT_EQ(shown["window"], nlohmann::json::array({720, 1280}));
    EXPECT_GT(shown["sequence"].get<int>(), 1) << "written again as the screen changed";
    // The list must hold something before its first entry is read, since indexing a const JSON
    // array past its end is undefined.
    ASSERT_FALSE(shown["cards"].empty());
    EXPECT_EQ(shown["cards"][0]["level"], 1);
    EXPECT_EQ(shown["cards"][0]["look"], "current");
    bool levelOneTappable = false;
    for (const auto& tap : shown["taps"])
        levelOneTappable = levelOneTappable || tap["name"] == "Level 1";
    EXPECT_TRUE(levelOneTappable) << shown.dump();
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "probe.json.partial"));
}

} // namespace
