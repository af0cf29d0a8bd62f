#pragma once
/// One staged run of the game for a screenshot: a fresh runtime on the
/// headless SDL backend (real pixels, the software renderer), its own data
/// folder with the player record the stage starts from, the test adverts
/// switched off, and the game's content; frames of 1/60 s driven one by one,
/// with pointer and key input scripted between them.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace Engine {
class Object;
class Runtime;
class SdlBackend;
} // namespace Engine

namespace Screenshots {

class Stage {
public:
    /// Frames of the game.
    static constexpr double FRAME = 1.0 / 60.0;

    /// Starts a runtime whose data folder (made fresh under `scratch`) holds
    /// `record` as the player record (empty: a first run).
    Stage(const std::filesystem::path& scratch, const std::string& record, std::uint32_t seed);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// The runtime was made (SDL started); false after a log line otherwise.
    bool Ready() const { return m_Runtime != nullptr; }
    Engine::Runtime& Runtime() { return *m_Runtime; }

    /// Loads the first scene, as the program does.
    void Start();
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    /// Steps until the condition holds or maxFrames have run; returns whether it holds.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 900);
    /// Steps until the library is the only screen and every fade is over.
    bool WaitForLibrary();

    /// Presses and releases the pointer at the centre of an interface object.
    void TapOn(const Engine::Object& object);
    /// The device's back key.
    void PressBack();
    /// Presses at `from`, moves in a few frames to `to`, and lets go there.
    void Drag(Engine::Vec2 from, Engine::Vec2 to);
    /// A key pressed and released over two frames.
    void PressKey(Engine::Key key);
    /// Where the centre of an interface object's rectangle is on the screen.
    static Engine::Vec2 ScreenCentre(const Engine::Object& object);

    /// Saves the last drawn frame as PNG; false after a log line.
    bool Save(const std::filesystem::path& file);

private:
    std::filesystem::path m_DataFolder;
    Engine::ManualClock m_Clock;
    std::unique_ptr<Engine::SdlBackend> m_Backend;
    std::unique_ptr<Engine::Runtime> m_Runtime;
};

} // namespace Screenshots
