#pragma once
/// The game's command line: where assets and saves live, and how to run
/// (in a window, or headless for a given number of frames).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/TestAdMode.h"

namespace App {

/// Frames a headless run lasts without --frames: 10 s of game time at 60 per second.
inline constexpr int DEFAULT_HEADLESS_FRAMES = 600;

/// Which renderer draws the window.
enum class RendererChoice {
    /// The software renderer on a machine without a graphics device or where
    /// OpenGL is drawn on the CPU, else SDL's first accelerated one.
    Automatic,
    /// SDL's CPU renderer: starts at once, needs no graphics driver.
    Software,
    /// SDL's first accelerated renderer (OpenGL and the like), even where it is drawn on the CPU.
    Accelerated,
};

struct Options {
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    std::optional<std::filesystem::path> screenshot;
    /// Frames to run; 0 runs until the window closes (headless: DEFAULT_HEADLESS_FRAMES).
    int frames = 0;
    /// The window's size asked for, or the headless picture's, in points (9:16 is kept inside it).
    int width = 720;
    int height = 1280;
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

    /// The window's renderer.
    RendererChoice renderer = RendererChoice::Automatic;
    /// Open the game screen on this level straight after the start-up work.
    std::optional<int> level;
    /// Take the debug keys ("C" completes the level) in any build.
    bool debugKeys = false;

    /// Levels for the player bot to complete (none: a person plays).
    std::optional<int> autoplay;
    /// The bot adds random taps, drags and back keys between its moves.
    bool noise = false;
    /// Where the test probe writes what the screen shows (none: no probe).
    std::optional<std::filesystem::path> probe;
};

/// Variable that chooses the advert mode when --ads is not given.
inline constexpr const char* ADS_ENVIRONMENT_VARIABLE = "PIECEWISE_ADS";

/// The message for a --size value that is not WIDTHxHEIGHT.
inline constexpr const char* SIZE_MESSAGE = "must be WIDTHxHEIGHT, each a whole number from 90 to 8192";

/// The message for a --frames value that is not a whole number of 1 or more.
inline constexpr const char* FRAMES_MESSAGE = "must be a whole number of frames, 1 or more";

/// Parses arguments. Returns the options, or nullopt with `exitCode` set when
/// the program should stop at once (help shown, or a bad option explained on
/// the error stream).
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);

} // namespace App
