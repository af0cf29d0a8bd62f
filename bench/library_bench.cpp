// Opening the library: the time from the request to the library's first drawn
// frame, and the heap it holds, with the thirty baked levels and with a
// synthetic set of 1,000 (each level's folder links the first level's baked
// files, so every entry has its own picture to decode). The game's content
// is registered as the program does; the library is opened through the screen
// manager (its covering fade set to 0 s, so the switch is at once) on the
// headless SDL backend: software renderer, real PNG decoding, real text.
// Every level is completed, so every entry has a picture: the worst case.

#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "content/GameContent.h"
#include "content/LibraryScene.h"
#include "framework/view/Manager.h"
#include "platform/ads/DesktopAppOpenSdk.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "platform/backend/SdlBackend.h"
#include "platform/engine/Clock.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "screens/LibraryController.h"
#include "screens/LibraryItem.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

/// An asset root of `levels` levels made of links to the baked game's files.
class SyntheticAssets {
public:
    explicit SyntheticAssets(int levels)
    {
        const fs::path baked = PIECEWISE_BUILD_ASSET_DIR;
        const fs::path root = m_Folder.Path();
        fs::create_directory_symlink(baked / "UI", root / "UI");
        fs::create_directory_symlink(baked / "Sounds", root / "Sounds");
        fs::create_directories(root / "Lines");
        for (int level = 1; level <= levels; ++level) {
            const fs::path folder = root / "Levels" / ("Level " + std::to_string(level));
            fs::create_directories(folder);
            for (const auto& file : fs::directory_iterator(baked / "Levels" / "Level 1"))
                fs::create_symlink(file.path(), folder / file.path().filename());
            fs::create_symlink(baked / "Lines" / "Line 1.png", root / "Lines" / ("Line " + std::to_string(level) + ".png"));
        }
    }
    const fs::path& Root() const { return m_Folder.Path(); }

private:
    Testing::TempFolder m_Folder;
};

const SyntheticAssets& AssetsOf(int levels)
{
    static SyntheticAssets thirty(30);
    static SyntheticAssets thousand(1000);
    return levels == 30 ? thirty : thousand;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

/// One opening of the library in a fresh runtime.
struct Opening {
    explicit Opening(const fs::path& assets, int levels)
    {
        Engine::Log::SetConsoleEnabled(false);
        Engine::BackendOptions backendOptions;
        backendOptions.headless = true;
        backendOptions.audio = false;
        backend = Engine::SdlBackend::Create(backendOptions);
        Engine::RuntimeOptions options;
        options.clock = &clock;
        options.assetRoot = assets;
        runtime = std::make_unique<Engine::Runtime>(options);
        backend->Attach(*runtime);
        Ads::MediationSdk::Install(*runtime, std::make_shared<Ads::DesktopMediationSdk>(*runtime, Ads::TestAdMode::Off));
        Ads::AppOpenAdSdk::Install(*runtime, std::make_shared<Ads::DesktopAppOpenSdk>(*runtime, Ads::TestAdMode::Off));
        runtime->Store().SetString("USER_DATA", fmt::format(R"({{"current_normal_level":{},"last_level_clicked":1}})", levels + 1));
        Content::RegisterGameContent(*runtime);
        Orvel::View::Manager::SetSceneFadeOutDuration(0);
        Step();
    }
    void Step()
    {
        clock.Advance(1.0 / 60.0);
        runtime->Step();
    }
    /// Asks for the library and runs frames until its first frame is drawn.
    void Open()
    {
        Orvel::View::Manager::Load(LibraryController::LIBRARY_SCENE_NAME);
        while (!dynamic_cast<LibraryController*>(Orvel::View::Manager::MainController()))
            Step();
    }
    int EntriesInView() const
    {
        int inView = 0;
        for (LibraryItem* item : runtime->FindObjectsOfType<LibraryItem>())
            inView += item->IsInView() ? 1 : 0;
        return inView;
    }

    Engine::ManualClock clock;
    std::unique_ptr<Engine::SdlBackend> backend;
    std::unique_ptr<Engine::Runtime> runtime;
};

void BM_OpenLibrary(benchmark::State& state)
{
    const int levels = static_cast<int>(state.range(0));
    const SyntheticAssets& assets = AssetsOf(levels);
    double heapBytes = 0;
    int inView = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto opening = std::make_unique<Opening>(assets.Root(), levels);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        opening->Open();
        state.PauseTiming();
        heapBytes = static_cast<double>(HeapInUse()) - static_cast<double>(before);
        inView = opening->EntriesInView();
        opening.reset();
        state.ResumeTiming();
    }
    state.counters["levels"] = levels;
    state.counters["entries_in_view"] = inView;
    state.counters["heap_MiB"] = heapBytes / (1024.0 * 1024.0);
    state.counters["heap_per_level_KiB"] = heapBytes / levels / 1024.0;
}
BENCHMARK(BM_OpenLibrary)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
BENCHMARK_MAIN();
