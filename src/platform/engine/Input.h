#pragma once
/// Pointer and keyboard state of the current frame. Backends and test scripts
/// queue events; the runtime applies them at the start of each frame.
/// Screen positions are in pixels with the origin at the lower left.
///
/// An overlay (a stacked screen's dimming shield, a full-screen advert) takes
/// the input with an InputCapture. While one is up, the pointer and key reads
/// below report nothing: no press, nothing held, the position frozen; a
/// gesture under way when the overlay came ends with a release, and a gesture
/// that began on the overlay stays hidden until it ends. Game code reads the
/// pointer as usual and needs nothing special. The event system reads the raw
/// pointer (RawPointer) and sends it to the topmost widget, so the overlay's
/// own buttons work. A capture that appears or goes during a frame takes
/// effect at the next frame's input pass.

#include <array>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Engine {

class InputCapture;

enum class Key { Escape, C, Space, Return, Left, Right, Up, Down, COUNT };

/// The primary pointer as one frame sees it.
struct PointerState {
    /// The pointer is down.
    bool held = false;
    /// It went down during the frame.
    bool pressed = false;
    /// It went up during the frame.
    bool released = false;
    /// Where it is (or was last).
    Vec2 position;
};

class Input {
public:
    /// The primary pointer is down (and not taken by an overlay).
    bool PointerHeld() const { return m_World.held; }
    /// The primary pointer went down during this frame (not on an overlay).
    bool PointerPressed() const { return m_World.pressed; }
    /// The primary pointer went up during this frame, or an overlay took the
    /// gesture under way.
    bool PointerReleased() const { return m_World.released; }
    /// Where the primary pointer is (or was last before an overlay took it).
    Vec2 PointerPosition() const { return m_World.position; }

    /// The key went down during this frame. Escape is the device's back key.
    /// Both read false while an overlay takes the keys.
    bool KeyDown(Key key) const { return !m_KeysCaptured && m_KeyDown[Index(key)]; }
    /// The key is down.
    bool KeyHeld(Key key) const { return !m_KeysCaptured && m_KeyHeld[Index(key)]; }

    /// The pointer exactly as the device reported it, overlays or not: for
    /// the event system and for the overlays' own controls.
    const PointerState& RawPointer() const { return m_Raw; }
    /// The key went down during this frame, overlays or not.
    bool RawKeyDown(Key key) const { return m_KeyDown[Index(key)]; }
    /// An overlay takes the pointer this frame.
    bool PointerCaptured() const { return m_PointerCaptured; }
    /// An overlay takes the keys this frame.
    bool KeysCaptured() const { return m_KeysCaptured; }

    /// Called by an InputCapture when it is created; it counts while it is
    /// enabled on an active object, and stops counting once destroyed.
    void AddCapture(InputCapture& capture);

    /// Queue events for the next input pass (backends and test scripts).
    void QueuePointerDown(Vec2 position) { m_Queue.push_back({EventKind::PointerDown, position, Key::COUNT}); }
    void QueuePointerMove(Vec2 position) { m_Queue.push_back({EventKind::PointerMove, position, Key::COUNT}); }
    void QueuePointerUp(Vec2 position) { m_Queue.push_back({EventKind::PointerUp, position, Key::COUNT}); }
    void QueueKeyDown(Key key) { m_Queue.push_back({EventKind::KeyDown, {}, key}); }
    void QueueKeyUp(Key key) { m_Queue.push_back({EventKind::KeyUp, {}, key}); }

    /// Clears last frame's edges, applies the queued events and works out
    /// what the game below the overlays sees (the input pass).
    void BeginFrame();

private:
    enum class EventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        Vec2 position;
        Key key;
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    void ApplyQueue();
    void RefreshCaptures();
    void UpdateWorldPointer();

    std::vector<Event> m_Queue;
    PointerState m_Raw;
    PointerState m_World;
    /// The gesture under way (or the next one) is seen below the overlays.
    bool m_GestureSeenBelow = true;
    bool m_PointerCaptured = false;
    bool m_KeysCaptured = false;
    std::vector<Handle<InputCapture>> m_Captures;
    std::array<bool, static_cast<size_t>(Key::COUNT)> m_KeyDown{};
    std::array<bool, static_cast<size_t>(Key::COUNT)> m_KeyHeld{};
};

} // namespace Engine
