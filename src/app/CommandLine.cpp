#include "app/CommandLine.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

#include "platform/engine/Log.h"

namespace App {

namespace {

const std::vector<std::string> AD_MODE_NAMES{"test", "no-fill", "load-fail", "display-fail", "off"};

/// The advert mode from the option, else from the environment, else test.
Ads::TestAdMode ChooseAdMode(const std::string& option)
{
    if (!option.empty())
        return Ads::ParseTestAdMode(option).value_or(Ads::TestAdMode::Test);
    const char* fromEnvironment = std::getenv(ADS_ENVIRONMENT_VARIABLE);
    if (!fromEnvironment || !*fromEnvironment)
        return Ads::TestAdMode::Test;
    if (std::optional<Ads::TestAdMode> mode = Ads::ParseTestAdMode(fromEnvironment))
        return *mode;
    Engine::Log::ErrorFormat("{} must be one of test, no-fill, load-fail, display-fail, off; the test adverts run in test mode",
                             ADS_ENVIRONMENT_VARIABLE);
    return Ads::TestAdMode::Test;
}

} // namespace

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode)
{
    Options options;
    CLI::App app{"Piecewise: build pictures piece by piece."};
    std::string assets;
    std::string dataDir;
    std::string screenshot;
    std::string ads;
    std::string events;
    app.add_option("--assets", assets, "Folder of the game's assets (default: $PIECEWISE_ASSETS, else 'assets' beside the program)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", dataDir, "Folder for saves and the log (default: $XDG_DATA_HOME/piecewise, else ~/.local/share/piecewise)");
    app.add_flag("--headless", options.headless, "Run without a window, on a manual clock, for --frames frames");
    app.add_option("--screenshot", screenshot, "Save the frame after --frames frames as PNG (implies --headless)");
    app.add_option("--frames", options.frames, "Frames to run (headless: at 60 per second of game time; default 600)")->check(CLI::PositiveNumber);
    app.add_option("--preview", options.preview,
                   "Show a layout instead of the game: 'framework' (a main screen and a stacked screen), 'adverts' (a screen to try the "
                   "test adverts on), or one advert moment: 'interstitial', 'rewarded', 'popup', 'debugger'")
        ->check(CLI::IsMember({"framework", "adverts", "interstitial", "rewarded", "popup", "debugger"}));
    app.add_option("--ads", ads, "How the test adverts behave: test, no-fill, load-fail, display-fail or off (default: $PIECEWISE_ADS, else test)")
        ->check(CLI::IsMember(AD_MODE_NAMES));
    app.add_option("--events", events, "Where analytics and social events go: a file, or - for standard output (default: events.jsonl in the data folder)");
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
    options.ads = ChooseAdMode(ads);
    if (!events.empty())
        options.events = events;
    if (!screenshot.empty()) {
        options.screenshot = screenshot;
        options.headless = true;
    }
    exitCode = 0;
    return options;
}

} // namespace App
