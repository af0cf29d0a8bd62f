#pragma once
/// A runtime for tests: a manual clock, scripted pointer and keys, a private
/// data folder, and steps of exact length. Every suite builds on it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Runtime.h"

namespace Testing {

/// A folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

struct TestWorldOptions {
    /// Keep the key-value store in a file of a private data folder (true) or in memory.
    bool storeOnDisk = false;
    /// Keep the store in this folder instead (a test that reopens what another
    /// runtime wrote); empty: as storeOnDisk says.
    std::filesystem::path dataFolder;
    /// Defaults to the build's asset folder.
    std::filesystem::path assetRoot;
    Engine::DeviceInfo device;
    std::uint32_t randomSeed = 1234;
};

class TestWorld {
public:
    /// A frame of 1/60 s, the default step.
    static constexpr double FRAME = 1.0 / 60.0;

    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();

    Engine::Runtime& Runtime() { return *m_Runtime; }
    Engine::ManualClock& Clock() { return m_Clock; }
    const std::filesystem::path& DataFolder() const { return m_DataFolder.Path(); }

    /// Advances the clock by seconds, then runs one frame.
    void Step(double seconds = FRAME);
    void StepFrames(int frames, double seconds = FRAME);
    /// Runs frames of the given length until at least `seconds` have passed.
    void StepFor(double seconds, double frame = FRAME);

    /// Queues pointer and key events for the next frame.
    void PointerDown(Engine::Vec2 position) { m_Runtime->GetInput().QueuePointerDown(position); }
    void PointerMove(Engine::Vec2 position) { m_Runtime->GetInput().QueuePointerMove(position); }
    void PointerUp(Engine::Vec2 position) { m_Runtime->GetInput().QueuePointerUp(position); }
    void KeyDown(Engine::Key key) { m_Runtime->GetInput().QueueKeyDown(key); }
    void KeyUp(Engine::Key key) { m_Runtime->GetInput().QueueKeyUp(key); }
    /// A press and release of a key over two frames.
    void PressKey(Engine::Key key);
    /// A pointer press and release at one place over two frames.
    void Tap(Engine::Vec2 position);
    /// Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int steps = 10);

    /// Registers a scene whose builder adds roots.
    void RegisterScene(std::string name, Engine::SceneManager::Builder builder);
    /// Asks for a scene and runs the frame in which it loads.
    void LoadSceneNow(const std::string& name, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single);

private:
    TempFolder m_DataFolder;
    Engine::ManualClock m_Clock;
    std::unique_ptr<Engine::Runtime> m_Runtime;
};

} // namespace Testing
