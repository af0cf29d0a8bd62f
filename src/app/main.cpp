/// The game's entry point: reads the command line, finds the asset and data
/// folders, and runs.

#include <chrono>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/RuntimeDemo.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace {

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

    Engine::ManualClock clock;
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.clock = &clock;
    runtimeOptions.assetRoot = Engine::ResolveAssetRoot(options->assets, ExecutableFolder(argv[0]));
    runtimeOptions.dataFolder = dataFolder;
    runtimeOptions.randomSeed = options->seed ? options->seed : static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Engine::Runtime runtime(runtimeOptions);

    Engine::Log::InfoFormat("assets: {}; saves and log: {}", runtimeOptions.assetRoot.string(), dataFolder.string());
    App::StartRuntimeDemo(runtime);
    const int frames = options->frames;
    for (int frame = 0; frame < frames; ++frame) {
        clock.Advance(1.0 / 60.0);
        runtime.Step();
    }
    Engine::Log::InfoFormat("ran {} frames: {:.2f} s of game time", frames, runtime.GetTime().GameTime());
    return 0;
}
