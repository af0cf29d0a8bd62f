#pragma once
/// Pointer and keyboard state of the current frame. Backends and test scripts
/// queue events; the runtime applies them at the start of each frame.
/// Screen positions are in pixels with the origin at the lower left.

#include <array>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

enum class Key { Escape, C, Space, Return, Left, Right, Up, Down, COUNT };

class Input {
public:
    /// The primary pointer is down.
    bool PointerHeld() const { return m_Held; }
    /// The primary pointer went down during this frame.
    bool PointerPressed() const { return m_Pressed; }
    /// The primary pointer went up during this frame.
    bool PointerReleased() const { return m_Released; }
    /// Where the primary pointer is (or was last).
    Vec2 PointerPosition() const { return m_Position; }

    /// The key went down during this frame. Escape is the device's back key.
    bool KeyDown(Key key) const { return m_KeyDown[Index(key)]; }
    bool KeyHeld(Key key) const { return m_KeyHeld[Index(key)]; }

    /// Queue events for the next input pass (backends and test scripts).
    void QueuePointerDown(Vec2 position) { m_Queue.push_back({EventKind::PointerDown, position, Key::COUNT}); }
    void QueuePointerMove(Vec2 position) { m_Queue.push_back({EventKind::PointerMove, position, Key::COUNT}); }
    void QueuePointerUp(Vec2 position) { m_Queue.push_back({EventKind::PointerUp, position, Key::COUNT}); }
    void QueueKeyDown(Key key) { m_Queue.push_back({EventKind::KeyDown, {}, key}); }
    void QueueKeyUp(Key key) { m_Queue.push_back({EventKind::KeyUp, {}, key}); }

    /// Clears last frame's edges and applies the queued events (the input pass).
    void BeginFrame();

private:
    enum class EventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        Vec2 position;
        Key key;
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    std::vector<Event> m_Queue;
    bool m_Held = false;
    bool m_Pressed = false;
    bool m_Released = false;
    Vec2 m_Position;
    std::array<bool, static_cast<size_t>(Key::COUNT)> m_KeyDown{};
    std::array<bool, static_cast<size_t>(Key::COUNT)> m_KeyHeld{};
};

} // namespace Engine
