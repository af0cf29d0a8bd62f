/*
 * Turns the program's arguments into Options, or into an exit code when the program should stop at
 * once. CLI11 checks values while it parses and writes flags, numbers and the preview name
 * straight into the options; paths, the size, the renderer and the advert mode go to local strings
 * first and are converted after a successful parse. An empty string there means not given, so the
 * default stays or, for the adverts, the environment is asked. Callers must look at the returned
 * optional, not just the exit code, since a request for help gives no options and code 0.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>

#include <CLI/CLI.hpp>

#include "platform/engine/Log.h"

namespace App {

namespace {

// Each name here must also be known to ParseTestAdMode: one that passed this list but did not
// parse would quietly become test mode in ChooseAdMode.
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
    // Unlike a bad --ads, which ends the parse, a bad variable is only logged and the program goes
    // on.
    Engine::Log::ErrorFormat("{} must be one of test, no-fill, load-fail, display-fail, off; the test adverts run in test mode",
                             ADS_ENVIRONMENT_VARIABLE);
    return Ads::TestAdMode::Test;
}

/// Accepts a whole number of 1 or more, written in decimal digits only.
std::string CheckFrames(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and stops at the first character that is not
    // a digit, so "12x" fails on stop != end. "99999999999" fails as out of range, while "0" and
    // "-5" are read but are below 1.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 1)
        return FRAMES_MESSAGE;
    // An empty string is how a CLI11 validator reports success; other text is the error message.
    return {};
}

/// Reads "WIDTHxHEIGHT" with both from 90 to 8192.
std::optional<std::pair<int, int>> ParseSize(const std::string& text)
{
    // The split is at the first small "x": "720x1280" gives "720" and "1280", while "100x200x300"
    // leaves "200x300" as the height, which is refused for its tail.
    const size_t cross = text.find('x');
    if (cross == std::string::npos)
        return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole half must be one number: an empty half, as in "720x", a tail or an overflow
        // refuses the size. 90 and 8192 themselves pass.
        if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size() || value < 90 || value > 8192)
            return std::nullopt;
        return value;
    };
    const std::optional<int> width = number(std::string_view(text).substr(0, cross));
    const std::optional<int> height = number(std::string_view(text).substr(cross + 1));
    if (!width || !height)
        return std::nullopt;
    return std::pair{*width, *height};
}

/// Refuses a screenshot or probe file whose folder does not exist (it is never made).
std::string CheckScreenshotFolder(const std::string& text)
{
    // A bare "shot.png" has an empty parent and passes, as it goes to the current folder;
    // "out/shot.png" needs "out" to exist.
    const std::filesystem::path folder = std::filesystem::path(text).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return "the folder " + folder.string() + " does not exist";
    return {};
}

} // namespace

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode)
{
    Options options;
    CLI::App app{"Piecewise: build pictures piece by piece. Tap a picture in the library, drag its pieces from the list under the "
                 "board onto the picture, and claim your coins when it is finished. Esc is the back key; closing the window quits."};
    // CLI11 writes to these by reference during the parse, so they must live until it is over.
    std::string assets;
    std::string dataDir;
    std::string screenshot;
    std::string ads;
    std::string events;
    app.add_option("--assets", assets, "Folder of the game's assets (default: $PIECEWISE_ASSETS, else 'assets' beside the program)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", dataDir,
                   "Folder for saves and the log (default: $XDG_DATA_HOME/piecewise, else ~/.local/share/piecewise, else "
                   "./piecewise-data)");
    app.add_flag("--headless", options.headless, "Run without a window, on a manual clock of 60 frames per second");
    app.add_option("--preview", options.preview,
                   "Show a layout instead of the game: 'framework' (a main screen and a stacked screen), 'adverts' (a screen to try the "
                   "test adverts on), or one advert moment: 'interstitial', 'rewarded', 'popup', 'debugger'")
        ->check(CLI::IsMember({"framework", "adverts", "interstitial", "rewarded", "popup", "debugger"}));
    app.add_option("--ads", ads, "How the test adverts behave: test, no-fill, load-fail, display-fail or off (default: $PIECEWISE_ADS, else test)")
        ->check(CLI::IsMember(AD_MODE_NAMES));
    app.add_option("--events", events, "Where analytics and social events go: a file, or - for standard output (default: events.jsonl in the data folder)");

    // Running and looking.
    std::string renderer;
    app.add_option("--screenshot", screenshot, "Save the frame after --frames frames as PNG, into a folder that exists (implies --headless)")
        ->check(CLI::Validator(CheckScreenshotFolder, "FILE"));
    app.add_option("--frames", options.frames,
                   "Frames to run, 1 or more (default: in a window, until it is closed; headless, 600: 10 s of game time)")
        ->check(CLI::Validator(CheckFrames, "N"));
    std::string size;
    app.add_option("--size", size,
                   "The window's size, or the headless picture's, as WIDTHxHEIGHT; the 9:16 picture is the largest that fits "
                   "(default: 720x1280)")
        ->check(CLI::Validator([](const std::string& text) { return ParseSize(text) ? std::string() : std::string(SIZE_MESSAGE); },
                               "WIDTHxHEIGHT"));
    app.add_option("--seed", options.seed, "Seed of the game's random numbers (default: from the clock)");
    app.add_option("--renderer", renderer,
                   "What draws the window: software, or accelerated (OpenGL, even where it is drawn on the CPU) (default: software on a "
                   "machine without a graphics device or where OpenGL is drawn on the CPU, else accelerated; $SDL_RENDER_DRIVER "
                   "names one of SDL's renderers instead)")
        ->check(CLI::IsMember({"software", "accelerated"}));
    app.add_option("--level", options.level, "Open the game screen on this level straight after the start-up work")->check(CLI::PositiveNumber);
    app.add_flag("--debug-keys", options.debugKeys, "Take the debug keys in any build: 'C' completes the level on the game screen, and three quick presses with the third held for 3 s open the advert debugger");

    // Playing by itself and being watched.
    auto* autoplay = app.add_option("--autoplay", options.autoplay,
                                    "Let the player bot play this many levels through the pointer, headless or in a window, then end with "
                                    "a summary line; the exit status is 0 only when every level was completed and the stored record "
                                    "agrees with the play (--seed repeats a headless run)")
                         ->check(CLI::PositiveNumber);
    // CLI11 makes the exclusion mutual, so the order on the line does not matter. --preview has to
    // be added before this call, because the name is looked up at once.
    autoplay->excludes("--preview");
    app.add_flag("--noise", options.noise, "With --autoplay: random taps, drags and back keys between the bot's moves")->needs(autoplay);
    std::string probe;
    app.add_option("--probe", probe,
                   "Write what the screen shows (its name, what can be tapped, the entries and their places) as JSON to this file "
                   "whenever it changes, for tests (default: no probe)")
        ->check(CLI::Validator(CheckScreenshotFolder, "FILE"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // exit prints the help or the error and returns the code: 0 for --help, which also arrives
        // here as a ParseError, and nonzero for a real error.
        exitCode = app.exit(error);
        return std::nullopt;
    }
    if (!assets.empty())
        options.assets = assets;
    if (!probe.empty())
        options.probe = probe;
    // Without --size the text is empty, ParseSize finds no "x", and the default width and height
    // stay.
    if (const std::optional<std::pair<int, int>> parsed = ParseSize(size)) {
        options.width = parsed->first;
        options.height = parsed->second;
    }
    if (!dataDir.empty())
        options.dataDir = dataDir;
    options.ads = ChooseAdMode(ads);
    if (!events.empty())
        options.events = events;
    if (!screenshot.empty()) {
        options.screenshot = screenshot;
        // Set after the parse, so a screenshot is headless whether or not --headless was given.
        options.headless = true;
    }
    // Without --renderer neither branch runs, and the choice keeps the default of Options.
    if (renderer == "software")
        options.renderer = RendererChoice::Software;
    else if (renderer == "accelerated")
        options.renderer = RendererChoice::Accelerated;
    exitCode = 0;
    return options;
}

} // namespace App
