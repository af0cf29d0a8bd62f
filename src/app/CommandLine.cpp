#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace App {

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode)
{
    Options options;
    CLI::App app{"Piecewise: build pictures piece by piece."};
    std::string assets;
    std::string dataDir;
    std::string screenshot;
    app.add_option("--assets", assets, "Folder of the game's assets (default: $PIECEWISE_ASSETS, else 'assets' beside the program)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", dataDir, "Folder for saves and the log (default: $XDG_DATA_HOME/piecewise, else ~/.local/share/piecewise)");
    app.add_flag("--headless", options.headless, "Run without a window, on a manual clock, for --frames frames");
    app.add_option("--screenshot", screenshot, "Save the frame after --frames frames as PNG (implies --headless)");
    app.add_option("--frames", options.frames, "Frames to run (headless: at 60 per second of game time; default 600)")->check(CLI::PositiveNumber);
    app.add_option("--preview", options.preview, "Show a layout instead of the game: 'framework' (a main screen and a stacked screen)")
        ->check(CLI::IsMember({"framework"}));
    app.add_option("--seed", options.seed, "Seed of the game's random numbers (default: from the clock)");
    app.add_option("--level", options.level, "Open the game screen on this level straight after the start-up work")->check(CLI::PositiveNumber);
    app.add_flag("--debug-keys", options.debugKeys, "Take the debug keys in any build: 'C' completes the level on the game screen");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        exitCode = app.exit(error);
        return std::nullopt;
    }
    if (!assets.empty())
        options.assets = assets;
    if (!dataDir.empty())
        options.dataDir = dataDir;
    if (!screenshot.empty()) {
        options.screenshot = screenshot;
        options.headless = true;
    }
    exitCode = 0;
    return options;
}

} // namespace App
