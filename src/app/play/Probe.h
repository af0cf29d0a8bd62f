#pragma once
/// The test probe behind `piecewise --probe FILE`: whenever what the screen
/// shows changes, it writes FILE anew (whole, by renaming a finished copy
/// over it) with a small JSON object that lets a test act as a person would:
///
///     {"sequence":12,"frame":840,"screen":"Game","busy":false,"window":[720,1280],
///      "taps":[{"name":"Back Button","rect":[40,30,108,115]}, ...],
///      "level":1,
///      "entries":[{"piece":3,"centre":[198,1086],"place":[350,420],"drop":[350,476],"current":true}, ...]}
///
/// "screen" is the screen in front (a scene name, "Advert" or "Debugger"),
/// "busy" a fade or transition under way. Positions are window points (origin
/// at the window's top left, y down, as the X server and xdotool count them);
/// a rectangle is [x, y, width, height]. "taps" lists what takes a tap now:
/// buttons by their object's name, library cards as "Level N", entries of the
/// item list as "Piece N". On the game screen, "entries" gives each entry in
/// view with the centre of its piece's place and the point where the pointer
/// lets go for the piece to sit on it ("drop"); "current" marks pieces of the
/// part being played; "list" is the item list's view (swipe it above its
/// cells) and "placed" the numbers of the pieces on the board. The library adds "cards" (level, look: current,
/// completed or locked, rect) for the cards in view; the completed screen
/// adds "reward", "adClaimShown" and "claimShown"; a popup adds "text".
/// "sequence" counts the writes. The probe is made only when asked for:
/// without it nothing is read or written.

#include <filesystem>
#include <functional>
#include <string>

#include "app/play/ScreenReader.h"
#include "platform/backend/PortraitFrame.h"

namespace Engine {
class Runtime;
} // namespace Engine

namespace App {

/// How the game's screen space maps into its window.
struct WindowMap {
    /// Where the picture sits in the window's output, in output pixels.
    Engine::PixelRect frame;
    /// Output pixels per window point (above 1 on high-density displays).
    float outputScaleX = 1;
    float outputScaleY = 1;
    /// The window's size in points.
    int windowWidth = 0;
    int windowHeight = 0;

    /// A screen point (origin lower left, y up) in window points (origin top left, y down).
    Engine::Vec2 ToWindow(Engine::Vec2 screen) const;
    /// A screen rectangle in window points.
    Engine::Rect ToWindow(const Engine::Rect& screen) const;
};

/// The probe's JSON for one reading, without "sequence" and "frame".
std::string ProbeJson(const ScreenReading& reading, const WindowMap& map);

class Probe {
public:
    /// Gives the window's mapping as it is in the present frame.
    using MapSource = std::function<WindowMap()>;

    /// Reads the screen after every frame is drawn and writes `file` when it changed.
    Probe(Engine::Runtime& runtime, std::filesystem::path file, MapSource map);
    /// Leaves the runtime's frames; the file stays.
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    /// Files written so far.
    int Writes() const { return m_Writes; }

private:
    void OnFrame();

    Engine::Runtime& m_Runtime;
    std::filesystem::path m_File;
    MapSource m_Map;
    int m_FrameHook = 0;
    std::string m_Last;
    int m_Writes = 0;
    bool m_Failed = false;
};

} // namespace App
