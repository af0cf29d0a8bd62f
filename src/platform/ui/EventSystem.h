#pragma once
/// The one event system of the interface: each frame it reads the runtime's
/// pointer and sends pointer down, up, click and drag (begin, move, end) to
/// the topmost widget that takes input, bubbling up its parents to the first
/// object that handles the event (EventHandlers.h). A drag goes to the first
/// drag handler at or above the pressed widget, and starts only once the
/// pointer is m_PixelDragThreshold pixels or more from where it went down;
/// once a drag has started, the press gives no click. A press whose release
/// came while the system was off ends, without a click, when it is back.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/EventHandlers.h"

namespace Engine {

class Camera;
class Input;
class Object;

class EventSystem : public Component {
public:
    /// Distance in pixels the pointer must move from its press for a drag to begin.
    int m_PixelDragThreshold = 10;

    /// Registers the event system with the interface service.
    void Awake() override;

    /// The event system in charge: the first enabled one on an active object
    /// of the current runtime, or nullptr.
    static EventSystem* Current();

    /// Handles this frame's pointer state (the interface's input pass calls it
    /// for the current event system).
    void Process(const Input& input);

private:
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    /// Ends a press whose release was never seen: up and end of drag, no click.
    void EndMissedGesture();
    PointerEventData EventData(Vec2 position, Vec2 delta) const;

    bool m_Tracking = false;
    bool m_Dragging = false;
    bool m_EligibleForClick = false;
    Vec2 m_PressPosition;
    Vec2 m_LastPosition;
    Handle<Object> m_PressObject;
    Handle<Object> m_DragObject;
    Handle<Camera> m_EventCamera;
};

/// Marks the object of the event system as taking the device's pointer and
/// keys; the event system reads the runtime's input itself.
class StandaloneInputModule : public Component {};

} // namespace Engine
