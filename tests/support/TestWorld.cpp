/*
 * Drives a real runtime from a manual clock, so time moves only when a test steps it. Input
 * helpers queue events and then call Step, which advances the clock and runs one frame; a press
 * and its release are thus seen in separate frames. Each world also owns a temporary folder, made
 * before the runtime and removed after it.
 */
#include "support/TestWorld.h"

#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"

namespace Testing {

TempFolder::TempFolder()
{
    // mkdtemp replaces the X characters in place and creates the folder, so it needs a writable
    // string that holds the final path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "piecewise-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    m_Path = pattern;
}

TempFolder::~TempFolder()
{
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

TestWorld::TestWorld(TestWorldOptions options)
{
    Engine::Log::SetConsoleEnabled(false);
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.clock = &m_Clock;
    runtimeOptions.assetRoot = options.assetRoot.empty() ? std::filesystem::path(PIECEWISE_BUILD_ASSET_DIR) : options.assetRoot;
    // A folder named by the test wins over storeOnDisk; with neither, the path stays empty.
    runtimeOptions.dataFolder = !options.dataFolder.empty() ? options.dataFolder
                                : options.storeOnDisk   ? m_DataFolder.Path()
                                                        : std::filesystem::path();
    runtimeOptions.randomSeed = options.randomSeed;
    runtimeOptions.device = options.device;
    m_Runtime = std::make_unique<Engine::Runtime>(std::move(runtimeOptions));
}

TestWorld::~TestWorld()
{
    // The runtime goes first, while the clock it points to and the data folder still exist.
    m_Runtime.reset();
}

void TestWorld::Step(double seconds)
{
    m_Clock.Advance(seconds);
    m_Runtime->Step();
}

void TestWorld::StepFrames(int frames, double seconds)
{
    for (int i = 0; i < frames; ++i)
        Step(seconds);
}

void TestWorld::StepFor(double seconds, double frame)
{
    // Whole frames, counted so that rounding never adds or drops one.
    const int frames = static_cast<int>(seconds / frame + 0.5);
    // A time under half a frame still runs one: 0.005 s at 1/60 s is 0.3 frames, plus 0.5 is cut
    // to 0, then raised to 1.
    StepFrames(frames < 1 ? 1 : frames, frame);
}

void TestWorld::PressKey(Engine::Key key)
{
    KeyDown(key);
    Step();
    KeyUp(key);
    Step();
}

void TestWorld::Tap(Engine::Vec2 position)
{
    PointerDown(position);
    Step();
    PointerUp(position);
    Step();
}

void TestWorld::Drag(Engine::Vec2 from, Engine::Vec2 to, int steps)
{
    PointerDown(from);
    Step();
    // Starts at 1 because the press already stands at `from`; the last move has the fraction 1 and
    // lands on `to`. Ten steps take 12 frames with press and release.
    for (int i = 1; i <= steps; ++i) {
        PointerMove(Engine::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    PointerUp(to);
    Step();
}

void TestWorld::RegisterScene(std::string name, Engine::SceneManager::Builder builder)
{
    m_Runtime->Scenes().RegisterScene(std::move(name), std::move(builder));
}

void TestWorld::LoadSceneNow(const std::string& name, Engine::LoadSceneMode mode)
{
    m_Runtime->Scenes().LoadScene(name, mode);
    Step();
}

} // namespace Testing
