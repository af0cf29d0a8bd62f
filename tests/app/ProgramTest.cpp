#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/TestWorld.h"

namespace {

/// What a run of the game printed and how it ended.
struct GameRun {
    int status = -1;
    std::string output;
};

/// Runs the built game with the environment and arguments given (a shell
/// command line), its error stream merged into its output.
GameRun RunGame(const std::string& environment, const std::string& arguments)
{
    const std::string command = environment + " " + std::string(PIECEWISE_RUNTIME_DIR) + "/piecewise " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Program : public ::testing::Test {
protected:
    std::string DataDir() const { return "--data-dir '" + data.Path().string() + "'"; }
    Testing::TempFolder data;
};

TEST_F(Program, WithoutADisplaySaysSoAndFails)
{
    // No X display, no Wayland socket (Wayland looks in XDG_RUNTIME_DIR by default); a display
    // found after all would end the run after its frames instead of keeping the test waiting.
    Testing::TempFolder runtimeFolder;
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

} // namespace
