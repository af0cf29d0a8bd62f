#pragma once
/// Pointer events of the event system and the interfaces a component derives
/// from (besides Component) to receive them. An event goes to the first object,
/// from the widget under the pointer up through its parents, that has an
/// enabled component handling it; every such component on that object gets it.

#include "platform/engine/Math.h"

namespace Engine {

class Camera;

/// What a pointer event carries; valid only during the call.
struct PointerEventData {
    /// Where the pointer is now, screen pixels (origin lower left).
    Vec2 position;
    /// Where it went down.
    Vec2 pressPosition;
    /// Movement since the previous event of this gesture.
    Vec2 delta;
    /// The camera of the canvas that was pressed (nullptr: drawn in screen
    /// pixels); pass it to ScreenPointToLocalPointInRectangle.
    const Camera* pressEventCamera = nullptr;
};

/// The pointer went down on this widget or below it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// The pointer that went down here came up (or left for a drag elsewhere).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// Down and up on the same widget with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// The pointer went down where this handler would take a drag (sent before
/// the drag threshold is passed, so a moving list can stop at once).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};

/// The pointer moved past the drag threshold after going down here or below.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

/// The dragging pointer moved.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

/// The dragging pointer came up.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

} // namespace Engine
