/// The game's entry point: reads the command line, finds the asset and data
/// folders, opens the window (or the offscreen picture) and sound, and runs.

#include <chrono>
#include <filesystem>

#include "app/AdvertPreview.h"
#include "app/CommandLine.h"
#include "app/LevelLauncher.h"
#include "app/RuntimeDemo.h"
#include "app/Services.h"
#include "content/FrameworkPreview.h"
#include "gameplay/GameplaySettings.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlMixerOutput.h"
#include "platform/engine/AudioSystem.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace {

/// Headless runs without --frames last this long: the whole demo at 60 fps.
constexpr int DEFAULT_HEADLESS_FRAMES = 600;

std::filesystem::path ExecutableFolder(const char* argv0)
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
    return std::filesystem::absolute(argv0).parent_path();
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

    Engine::BackendOptions backendOptions;
    backendOptions.headless = options->headless;
    backendOptions.frames = options->frames ? options->frames : (options->headless ? DEFAULT_HEADLESS_FRAMES : 0);
    if (options->screenshot)
        backendOptions.screenshotFile = *options->screenshot;
    std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Create(backendOptions);
    if (!backend) {
        Engine::Log::Error(options->headless ? "cannot start the offscreen renderer" : "cannot open a window; try --headless");
        return 1;
    }

    // The backend paces the clock: whole frames headless, real time in a window.
    Engine::ManualClock clock;
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.clock = &clock;
    runtimeOptions.assetRoot = Engine::ResolveAssetRoot(options->assets, ExecutableFolder(argv[0]));
    runtimeOptions.dataFolder = dataFolder;
    runtimeOptions.randomSeed = options->seed ? options->seed
                                              : static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Engine::Runtime runtime(runtimeOptions);
    backend->Attach(runtime);
    if (backend->AudioOpen())
        Engine::AudioSystem::Of(runtime).SetOutput(std::make_unique<Engine::SdlMixerOutput>());
    Engine::Log::InfoFormat("assets: {}; saves and log: {}", runtimeOptions.assetRoot.string(), dataFolder.string());

    if (options->debugKeys)
        GameplaySettings::Of(runtime).debugKeys = true;
    if (options->preview == "framework") {
        Content::RegisterFrameworkPreview(runtime);
    } else {
        App::StartServices(runtime, *options);
        if (options->level)
            App::StartLevel(runtime, *options->level);
        else if (options->preview.empty())
            App::StartRuntimeDemo(runtime);
        else
            App::StartAdvertPreview(runtime, App::AdvertMomentNamed(options->preview));
    }
    return backend->Run(runtime, &clock);
}
