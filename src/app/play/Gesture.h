#pragma once
/// One gesture of the player bot, fed to the runtime's input frame by frame
/// as a hand makes it: a tap (press, a short hold, release), a drag along a
/// curved path with the speed rising and falling, or a press of a key.
/// Positions are in screen pixels (origin lower left).

#include <cstdint>
#include <random>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace App {

/// How a drag moves: where it goes and how long each stage lasts.
struct DragPath {
    Engine::Vec2 from;
    Engine::Vec2 to;
    /// How far, as a share of the distance, the path bows to one side (negative: the other side).
    float bow = 0;
    /// How far above `from` the path's first control point stands, in pixels:
    /// the path leaves `from` heading straight up and turns towards `to`, as
    /// a hand lifts a piece out of a list that scrolls sideways. 0 heads for
    /// `to` at once.
    float rise = 0;
    /// The pointer stays on `from` this long after the press, before it moves.
    double pressSeconds = 0.1;
    /// The move from `from` to `to`.
    double moveSeconds = 0.4;
    /// The pointer rests on `to` this long before the release.
    double restSeconds = 0.08;
    /// Pixels of tremble added to each frame's position while moving.
    float tremblePixels = 1;
};

class Gesture {
public:
    /// A press and release on one point, `holdSeconds` apart.
    static Gesture Tap(Engine::Vec2 at, double holdSeconds);
    /// A press, a move along the path, a release.
    static Gesture Drag(const DragPath& path, std::uint32_t seed);
    /// A press and release of a key over two frames.
    static Gesture KeyPress(Engine::Key key);

    /// Queues the gesture's events for the frame at `elapsed` seconds since
    /// its first frame: the press on the first call, then the pointer's
    /// position, and the release once the gesture is over. Returns false
    /// from the call that queued the release (or the key's release) on.
    bool Feed(Engine::Input& input, double elapsed);

    /// Where the pointer is at `elapsed` seconds, tremble left out.
    Engine::Vec2 PositionAt(double elapsed) const;
    /// Seconds from the press to the release.
    double Duration() const { return m_Path.pressSeconds + m_Path.moveSeconds + m_Path.restSeconds; }
    /// Where the gesture ends.
    Engine::Vec2 End() const { return m_Path.to; }

private:
    enum class Kind { Pointer, Key };
    Gesture(Kind kind, DragPath path, std::uint32_t seed, Engine::Key key = Engine::Key::COUNT);

    Kind m_Kind;
    DragPath m_Path;
    Engine::Key m_Key;
    std::mt19937 m_Tremble;
    bool m_Pressed = false;
    bool m_Ended = false;
};

} // namespace App
