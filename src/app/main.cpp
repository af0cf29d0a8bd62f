/// The game's entry point: reads the command line, finds the asset and data
/// folders, opens the window (or the offscreen picture) and sound, registers
/// the game's scenes and starts at "Main".

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <SDL.h>

#include "app/AdvertPreview.h"
#include "app/CommandLine.h"
#include "app/LevelLauncher.h"
#include "app/play/PlayerBot.h"
#include "app/play/Probe.h"
#include "app/Renderer.h"
#include "app/Services.h"
#include "content/FrameworkPreview.h"
#include "content/GameContent.h"
#include "gameplay/GameplaySettings.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlMixerOutput.h"
#include "platform/engine/AudioSystem.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "services/MaxManager.h"

namespace {

// The link in /proc names the running binary whatever the current folder is, so it is tried first.
// The fallback resolves argv0 against the current folder: "bin/piecewise" started from /opt/game
// gives /opt/game/bin.
std::filesystem::path ExecutableFolder(const char* argv0)
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
    return std::filesystem::absolute(argv0).parent_path();
}

/// Tells the player why the game cannot run, on the error stream and in the log file.
int Refuse(const std::string& message)
{
    std::fprintf(stderr, "piecewise: %s\n", message.c_str());
    Engine::Log::Detail(message);
    return 1;
}

/// The baked game is there: at least the first level and the interface art.
bool HasGameAssets(const std::filesystem::path& assetRoot)
{
    // With an error code, is_directory returns false for a folder that cannot be examined instead
    // of throwing, so it counts as missing.
    std::error_code error;
    return std::filesystem::is_directory(assetRoot / "Levels" / "Level 1", error) && std::filesystem::is_directory(assetRoot / "UI", error);
}

/// Where the game's picture sits in the backend's window (or offscreen picture) now.
App::WindowMap WindowMapOf(const Engine::SdlBackend& backend)
{
    App::WindowMap map;
    map.frame = backend.Frame();
    // Without a window the full size is worked back from the frame, taking the margins as equal on
    // both sides: x 40 and width 720 give 800. Where there is a window, its real size replaces
    // this.
    map.windowWidth = map.frame.x * 2 + map.frame.width;
    map.windowHeight = map.frame.y * 2 + map.frame.height;
    if (SDL_Window* window = backend.Window()) {
        int outputWidth = 0;
        int outputHeight = 0;
        SDL_GetWindowSize(window, &map.windowWidth, &map.windowHeight);
        // The scale is output pixels per window unit: an output 1440 wide in a window 720 wide
        // gives 2. The size checks prevent a division by zero; if any condition fails, the map
        // keeps its default scale.
        if (SDL_Renderer* renderer = SDL_GetRenderer(window); renderer && SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) == 0
            && map.windowWidth > 0 && map.windowHeight > 0) {
            map.outputScaleX = static_cast<float>(outputWidth) / static_cast<float>(map.windowWidth);
            map.outputScaleY = static_cast<float>(outputHeight) / static_cast<float>(map.windowHeight);
        }
    }
    return map;
}

} // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    const std::optional<App::Options> options = App::ParseCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;

    const std::filesystem::path dataFolder = Engine::ResolveDataFolder(options->dataDir);
    // Opened ahead of the checks below, because Refuse also writes its message to the log.
    Engine::Log::OpenFile(dataFolder);
    const std::filesystem::path assetRoot = Engine::ResolveAssetRoot(options->assets, ExecutableFolder(argv[0]));
    // A preview skips this check and may start without the baked levels.
    if (options->preview.empty() && !HasGameAssets(assetRoot))
        return Refuse("no game assets in " + assetRoot.string() + "; build the game (cmake --build --preset release) or name them with --assets");

    // SDL reads the render-driver hint when a renderer is created, so the choice has to be made
    // before the backend is. A headless run leaves the hints alone.
    if (!options->headless)
        App::ChooseRenderer(options->renderer);
    Engine::BackendOptions backendOptions;
    backendOptions.headless = options->headless;
    backendOptions.width = options->width;
    backendOptions.height = options->height;
    // The bot plays until its levels are done; headless runs otherwise end after their frames.
    const bool endless = options->autoplay.has_value();
    // A frame count given by the player wins, even over the bot. Otherwise a headless run gets 600
    // frames, and a windowed or bot run gets 0, which means no limit: --headless --autoplay 3
    // gives 0, and adding --frames 100 gives 100.
    backendOptions.frames = options->frames ? options->frames : (options->headless && !endless ? App::DEFAULT_HEADLESS_FRAMES : 0);
    if (options->screenshot)
        backendOptions.screenshotFile = *options->screenshot;
    Engine::BackendFailure failure = Engine::BackendFailure::None;
    std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Create(backendOptions, &failure);
    if (!backend) {
        if (failure == Engine::BackendFailure::NoDisplay)
            return Refuse("no display found; use --headless");
        return Refuse(options->headless ? "cannot start the offscreen renderer; see piecewise.log in " + dataFolder.string()
                                        : "cannot open a window; see piecewise.log in " + dataFolder.string());
    }

    // The backend paces the clock: whole frames headless, real time in a window.
    Engine::ManualClock clock;
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.clock = &clock;
    runtimeOptions.assetRoot = assetRoot;
    runtimeOptions.dataFolder = dataFolder;
    // A seed of 0 counts as not given, and the low 32 bits of the system clock's tick count are
    // used instead. The bot is later given this resolved value, not the option.
    runtimeOptions.randomSeed = options->seed ? options->seed
                                              : static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Declared after the backend and the clock, so it is destroyed before them; it holds a pointer
    // to the clock and must not outlive it.
    Engine::Runtime runtime(runtimeOptions);
    backend->Attach(runtime);
    // An output is attached only when the backend has opened sound; otherwise the audio system
    // stays as the runtime made it.
    if (backend->AudioOpen())
        Engine::AudioSystem::Of(runtime).SetOutput(std::make_unique<Engine::SdlMixerOutput>());
    Engine::Log::InfoFormat("assets: {}; saves and log: {}", runtimeOptions.assetRoot.string(), dataFolder.string());

    if (options->debugKeys) {
        GameplaySettings::Of(runtime).debugKeys = true;
        MaxManager::SetDebugGestureEnabled(true);
    }
    if (options->preview == "framework") {
        Content::RegisterFrameworkPreview(runtime);
    } else if (!options->preview.empty()) {
        App::StartServices(runtime, *options);
        App::AddPersistentServices(runtime);
        App::StartAdvertPreview(runtime, App::AdvertMomentNamed(options->preview));
    } else {
        App::StartServices(runtime, *options);
        Content::RegisterGameContent(runtime);
        // The first scene is requested even when --level is given; StartLevel then adds an opener
        // that goes on to the game screen from there.
        runtime.Scenes().LoadScene(Content::FIRST_SCENE_NAME, Engine::LoadSceneMode::Single);
        if (options->level)
            App::StartLevel(runtime, *options->level);
    }

    // Both leave the runtime's frames before the runtime goes.
    std::unique_ptr<App::Probe> probe;
    // The map is worked out anew at each call, so the probe follows a window that has been resized
    // or moved to a display with another scale. The callback refers to the local backend, which is
    // declared earlier and so outlives the probe.
    if (options->probe)
        probe = std::make_unique<App::Probe>(runtime, *options->probe, [&backend] { return WindowMapOf(*backend); });
    std::unique_ptr<App::PlayerBot> bot;
    if (options->autoplay && options->preview.empty()) {
        App::PlayerBotOptions botOptions;
        botOptions.levels = *options->autoplay;
        botOptions.seed = runtimeOptions.randomSeed;
        botOptions.noise = options->noise;
        botOptions.storeFile = dataFolder / std::string(Engine::STORE_FILE_NAME);
        bot = std::make_unique<App::PlayerBot>(runtime, botOptions);
    }

    // Blocks until the run ends; the bot and the probe have to exist by now to take part in its
    // frames.
    int status = backend->Run(runtime, &clock);
    if (bot) {
        // The reason given depends only on whether a frame limit was set: with --frames 500 it
        // reads "its 500 frames ran out".
        bot->Stop(options->frames ? "its " + std::to_string(options->frames) + " frames ran out" : "the window was closed");
        std::printf("%s\n", bot->Summary().c_str());
        std::fflush(stdout);
        // A failure of the run itself takes precedence; the bot's result decides the exit status
        // only when the backend returned 0.
        if (status == 0)
            status = bot->ExitStatus();
    }
    return status;
}
