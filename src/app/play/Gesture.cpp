/*
 * Turns a planned hand movement or key press into queued input events, one call per frame. A
 * gesture comes from one of three factories and holds its path, its tremble generator and two
 * flags. Feed sets the first flag with the press and the second with the release, so it must be
 * called until it returns false, or the pointer or key stays down. PositionAt supplies the points
 * in between and changes nothing.
 */
#include "app/play/Gesture.h"

#include <algorithm>
#include <cmath>

namespace App {

namespace {

/// Slow at the start and the end, fastest in the middle, as a hand moves.
double EaseInOut(double t)
{
    // A quarter of the time covers only about 0.16 of the way (0.0625 * 2.5), half the time
    // exactly half.
    return t * t * (3 - 2 * t);
}

} // namespace

Gesture::Gesture(Kind kind, DragPath path, std::uint32_t seed, Engine::Key key)
    : m_Kind(kind), m_Path(path), m_Key(key), m_Tremble(seed)
{
}

Gesture Gesture::Tap(Engine::Vec2 at, double holdSeconds)
{
    DragPath path;
    path.from = at;
    path.to = at;
    path.pressSeconds = holdSeconds;
    path.moveSeconds = 0;
    path.restSeconds = 0;
    path.tremblePixels = 0;
    return Gesture(Kind::Pointer, path, 0);
}

Gesture Gesture::Drag(const DragPath& path, std::uint32_t seed)
{
    return Gesture(Kind::Pointer, path, seed);
}

Gesture Gesture::KeyPress(Engine::Key key)
{
    return Gesture(Kind::Key, DragPath{}, 0, key);
}

Engine::Vec2 Gesture::PositionAt(double elapsed) const
{
    const double moving = elapsed - m_Path.pressSeconds;
    // A tap has no move time and is answered here, before the division by moveSeconds below.
    if (moving <= 0 || m_Path.moveSeconds <= 0)
        return moving > 0 ? m_Path.to : m_Path.from;
    if (moving >= m_Path.moveSeconds)
        return m_Path.to;
    const float t = static_cast<float>(EaseInOut(moving / m_Path.moveSeconds));
    // A quadratic curve whose control point stands off the straight line by the
    // bow; with a rise, a cubic one whose first control point stands straight
    // above the start, so the path leaves it heading up.
    const Engine::Vec2 line = m_Path.to - m_Path.from;
    // The line turned a quarter counterclockwise: for a line of (100, 0) and a bow of 0.1 the
    // control point stands 10 pixels above the middle, and without a rise the curve itself reaches
    // 5.
    const Engine::Vec2 side{-line.y, line.x};
    const Engine::Vec2 control = m_Path.from + line * 0.5f + side * m_Path.bow;
    const float u = 1 - t;
    if (m_Path.rise <= 0)
        return m_Path.from * (u * u) + control * (2 * u * t) + m_Path.to * (t * t);
    const Engine::Vec2 lifted = m_Path.from + Engine::Vec2{0, m_Path.rise};
    return m_Path.from * (u * u * u) + lifted * (3 * u * u * t) + control * (3 * u * t * t) + m_Path.to * (t * t * t);
}

bool Gesture::Feed(Engine::Input& input, double elapsed)
{
    if (m_Ended)
        return false;
    if (m_Kind == Kind::Key) {
        if (!m_Pressed) {
            m_Pressed = true;
            input.QueueKeyDown(m_Key);
            return true;
        }
        input.QueueKeyUp(m_Key);
        m_Ended = true;
        return false;
    }
    if (!m_Pressed) {
        m_Pressed = true;
        input.QueuePointerDown(m_Path.from);
        return true;
    }
    if (elapsed < Duration()) {
        Engine::Vec2 position = PositionAt(elapsed);
        const double moving = elapsed - m_Path.pressSeconds;
        if (m_Path.tremblePixels > 0 && moving > 0 && moving < m_Path.moveSeconds) {
            std::uniform_real_distribution<float> tremble(-m_Path.tremblePixels, m_Path.tremblePixels);
            position = position + Engine::Vec2{tremble(m_Tremble), tremble(m_Tremble)};
        }
        input.QueuePointerMove(position);
        return true;
    }
    // A slow frame may skip the end of the path, so the pointer is brought to the exact end before
    // it is released there.
    input.QueuePointerMove(m_Path.to);
    input.QueuePointerUp(m_Path.to);
    m_Ended = true;
    return false;
}

} // namespace App
