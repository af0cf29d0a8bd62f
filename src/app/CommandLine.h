#pragma once
/// The game's command line: where assets and saves live, and how to run
/// (in a window, or headless for a given number of frames).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    std::optional<std::filesystem::path> screenshot;
    /// Frames to run; 0 runs until the window closes (headless: a default length).
    int frames = 0;
    /// A layout to show instead of the game ("framework": the screen framework preview).
    std::string preview;
    std::uint32_t seed = 0;
    /// Open the game screen on this level straight after the start-up work.
    std::optional<int> level;
    /// Take the debug keys ("C" completes the level) in any build.
    bool debugKeys = false;
};

/// Parses arguments. Returns the options, or nullopt with `exitCode` set when
/// the program should stop at once (help shown, or a bad option explained).
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);

} // namespace App
