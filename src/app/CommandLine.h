#pragma once
/// The game's command line: where assets and saves live, and how to run
/// (in a window, or headless for a given number of frames).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/TestAdMode.h"

namespace App {

struct Options {
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    std::optional<std::filesystem::path> screenshot;
    /// Frames to run; 0 runs until the window closes (headless: a default length).
    int frames = 0;
    /// A layout to show instead of the game: "framework" (the screen
    /// framework preview), "adverts" (a screen to try the test adverts on),
    /// or one advert moment: "interstitial", "rewarded", "popup", "debugger".
    std::string preview;
    std::uint32_t seed = 0;
    /// How the desktop test adverts behave: --ads, else $PIECEWISE_ADS, else test.
    Ads::TestAdMode ads = Ads::TestAdMode::Test;
    /// Where analytics and social events go: a file, "-" for standard output;
    /// none: "events.jsonl" in the data folder.
    std::optional<std::string> events;
    /// Open the game screen on this level straight after the start-up work.
    std::optional<int> level;
    /// Take the debug keys ("C" completes the level) in any build.
    bool debugKeys = false;
};

/// Variable that chooses the advert mode when --ads is not given.
inline constexpr const char* ADS_ENVIRONMENT_VARIABLE = "PIECEWISE_ADS";

/// Parses arguments. Returns the options, or nullopt with `exitCode` set when
/// the program should stop at once (help shown, or a bad option explained).
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);

} // namespace App
