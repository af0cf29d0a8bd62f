/// The game's entry point: reads the command line, finds the asset and data
/// folders, opens the window (or the offscreen picture) and sound, registers
/// the game's scenes and starts at "Main".

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/AdvertPreview.h"
#include "app/CommandLine.h"
#include "app/LevelLauncher.h"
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
    std::error_code error;
    return std::filesystem::is_directory(assetRoot / "Levels" / "Level 1", error) && std::filesystem::is_directory(assetRoot / "UI", error);
}

} // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    const std::optional<App::Options> options = App::ParseCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;

    const std::filesystem::path dataFolder = Engine::ResolveDataFolder(options->dataDir);
    Engine::Log::OpenFile(dataFolder);
    const std::filesystem::path assetRoot = Engine::ResolveAssetRoot(options->assets, ExecutableFolder(argv[0]));
    if (options->preview.empty() && !HasGameAssets(assetRoot))
        return Refuse("no game assets in " + assetRoot.string() + "; build the game (cmake --build --preset release) or name them with --assets");

    if (!options->headless)
        App::ChooseRenderer(options->renderer);
    Engine::BackendOptions backendOptions;
    backendOptions.headless = options->headless;
    backendOptions.frames = options->frames ? options->frames : (options->headless ? App::DEFAULT_HEADLESS_FRAMES : 0);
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
    runtimeOptions.randomSeed = options->seed ? options->seed
                                              : static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Engine::Runtime runtime(runtimeOptions);
    backend->Attach(runtime);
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
        runtime.Scenes().LoadScene(Content::FIRST_SCENE_NAME, Engine::LoadSceneMode::Single);
        if (options->level)
            App::StartLevel(runtime, *options->level);
    }
    return backend->Run(runtime, &clock);
}
