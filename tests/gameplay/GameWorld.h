#pragma once
/// A test world with the game screen: the real "Game" scene and level
/// templates from the build's assets, stand-ins for the screens it opens
/// ("Completed", "LibraryNew"), the "Popup" scene, the ad manager on the
/// scripted advert SDK, the scripted analytics SDK and recording haptics, a
/// recording render device and audio output, and a scripted player who
/// presses entries, drags pieces and taps buttons with the pointer only.

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameController.h"
#include "gameplay/ItemController.h"
#include "gameplay/LevelController.h"
#include "platform/ads/ScriptedMediationSdk.h"
#include "platform/analytics/ScriptedAnalyticsSdk.h"
#include "platform/engine/AudioOutput.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/engine/Object.h"
#include "support/TestWorld.h"

namespace Engine {
class RecordingRenderDevice;
class SdlBackend;
class RectTransform;
} // namespace Engine

namespace GameTesting {

/// Notifications of the stand-in screens, "<scene>.<notification>".
using Journal = std::vector<std::string>;

/// How the frames are drawn: not at all (the recording device only makes
/// textures), into the recording device, or offscreen by SDL's software
/// renderer at 720 x 1280, which can save the frame as a picture.
enum class Drawing { None, Recorded, Offscreen };

/// How a game world is made; every field has a usable default.
struct GameWorldOptions {
    Testing::TestWorldOptions world;
    Drawing drawing = Drawing::None;
    /// The desktop's test adverts (full-screen cards) instead of the scripted SDK.
    bool testAdverts = false;
};

class GameWorld {
public:
    /// Frames of 1/64 s keep game time exact in binary.
    static constexpr double FRAME = 1.0 / 64.0;
    /// Set-up of a level before its list starts: the board's wait, then two of the screen's.
    static constexpr double SET_UP_SECONDS = 0.3 + 2 + 2;

    using Drawing = GameTesting::Drawing;
    using Options = GameWorldOptions;

    explicit GameWorld(Options options = {});
    ~GameWorld();

    Testing::TestWorld& World() { return m_World; }
    Engine::Runtime& Runtime() { return m_World.Runtime(); }
    /// The recording device (Drawing::None and Recorded).
    Engine::RecordingRenderDevice& Device() { return *m_Device; }
    /// Saves the last frame drawn offscreen as PNG; false without a picture.
    bool SaveFrame(const std::filesystem::path& file);
    Engine::RecordingAudioOutput& Audio() { return *m_Audio; }
    const Journal& Screens() const { return m_Journal; }
    /// The outside services as the game reaches them (the scripted advert SDK
    /// unless the test adverts were asked for).
    Ads::ScriptedMediationSdk& Adverts() { return *m_Adverts; }
    Analytics::ScriptedAnalyticsSdk& Analytics() { return *m_Analytics; }
    Haptics::RecordingHaptics& Haptics() { return *m_Haptics; }

    /// Frames of FRAME until `seconds` have passed.
    void StepSeconds(double seconds);
    /// Steps until `done` holds (true), or gives up after `seconds` (false).
    bool StepUntil(const std::function<bool()>& done, double seconds = 10);

    /// Loads "Game" with the level number and steps until the screen is shown
    /// (its board set up, when `waitForList`, and its item list complete).
    void OpenLevel(int level, bool waitForList = true);
    /// Loads "Game" with any data and steps until the screen is shown.
    void OpenGame(const std::any& data);

    GameController& Game() const;
    LevelController& Board() const;
    /// The entry of a piece, or nullptr when it has none (placed, or not made).
    ItemController* Entry(int piece) const;
    /// Numbers of the pieces of the current part that still have an entry.
    std::vector<int> OpenPiecesOfCurrentPart() const;
    /// Numbers of the entries whose piece belongs to a later part.
    std::vector<int> EntriesOfLaterParts() const;
    /// The place of a piece, or nullptr.
    Engine::Object* Place(int piece) const;

    /// Screen point of the middle of an entry's cell.
    Engine::Vec2 EntryPoint(int piece) const;
    /// Screen point of the middle of a rectangle of the interface.
    Engine::Vec2 PointOf(const Engine::RectTransform& rect) const;
    /// The pointer position that puts a dragged piece `miss` world units
    /// (x, y) away from its place.
    Engine::Vec2 PlacePoint(int piece, Engine::Vec2 miss = {}) const;
    /// Scrolls the list with the pointer (dragging it by a gap between the
    /// cells) until the entry is inside the list's window.
    void ScrollToEntry(int piece);
    /// Whether the entry is wholly inside the list's window.
    bool EntryInView(int piece) const;
    /// Whether the middle of the entry's cell is inside the list's window (a press there reaches it).
    bool EntryPressable(int piece) const;

    /// One frame each: the pointer goes down, moves, comes up.
    void Press(Engine::Vec2 point);
    void Move(Engine::Vec2 point);
    void Release(Engine::Vec2 point);
    /// Presses on the entry and moves straight up, far enough to take its
    /// piece and still over the list (two frames). Returns where the pointer is.
    Engine::Vec2 TakeEntry(int piece);
    /// Takes the entry's piece, moves it in a few frames to `to`, holds there for a frame, releases.
    void DragEntryTo(int piece, Engine::Vec2 to);
    /// Drags a piece of the current part onto its place (scrolling to its entry first).
    void PlacePiece(int piece);
    /// Places every piece of the current part.
    void CompleteCurrentPart();
    /// Presses and releases over a button of the interface.
    void TapButton(const Engine::Object& button);

    /// Sounds played as one-shots of a clip so far.
    int OneShotsOf(const std::string& clip) const;

private:
    Testing::TestWorld m_World;
    std::unique_ptr<Engine::SdlBackend> m_Backend;
    Engine::RecordingRenderDevice* m_Device = nullptr;
    Engine::RecordingAudioOutput* m_Audio = nullptr;
    Ads::ScriptedMediationSdk* m_Adverts = nullptr;
    Analytics::ScriptedAnalyticsSdk* m_Analytics = nullptr;
    Haptics::RecordingHaptics* m_Haptics = nullptr;
    Journal m_Journal;
};

} // namespace GameTesting
