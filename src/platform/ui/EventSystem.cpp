/*
 * Turns the pointer state of each frame into one gesture at a time. PointerDown picks the press
 * and drag objects by raycast, PointerMove decides when the press becomes a drag, and PointerUp
 * settles the up, click and end of drag. Objects are held through handles between frames, so one
 * destroyed during a gesture just gets no further events. FindHandlerObject chooses who receives
 * an event and Execute delivers it.
 */
#include "platform/ui/EventSystem.h"

#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace Engine {

namespace {

/// The first object from start up through its parents with an enabled
/// component that handles I.
template <class I>
Object* FindHandlerObject(Object* start)
{
    // A null start skips the loop, so callers may pass the result of a raycast that hit nothing.
    for (Object* node = start; node; node = node->Parent())
        for (int i = 0; i < node->ComponentCount(); ++i) {
            Component& component = node->ComponentAt(i);
            if (component.IsActiveAndEnabled() && dynamic_cast<I*>(&component))
                return node;
        }
    return nullptr;
}

/// Sends an event to every enabled handler of I on the target object.
template <class I, class Call>
void Execute(const Handle<Object>& target, Call&& call)
{
    Object* object = target.Get();
    if (!object)
        return;
    // Collect first: a handler may add, remove or destroy components.
    std::vector<Handle<Component>> receivers;
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->ComponentAt(i);
        if (component.IsActiveAndEnabled() && dynamic_cast<I*>(&component))
            receivers.emplace_back(&component);
    }
    // Checked again before each call, since an earlier receiver may have destroyed or disabled
    // this one.
    for (const Handle<Component>& receiver : receivers)
        if (Component* component = receiver.Get(); component && component->IsActiveAndEnabled())
            call(*dynamic_cast<I*>(component));
}

} // namespace

void EventSystem::Awake()
{
    UiSystem::Of(GetRuntime()).Register(*this);
}

EventSystem* EventSystem::Current()
{
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime)
        return nullptr;
    const UiSystem* system = runtime->FindService<UiSystem>();
    return system ? system->CurrentEventSystem() : nullptr;
}

PointerEventData EventSystem::EventData(Vec2 position, Vec2 delta) const
{
    return {position, m_PressPosition, delta, m_EventCamera.Get()};
}

void EventSystem::Process(const Input& input)
{
    // The raw pointer: overlays that take the input still get their own
    // widgets' events, and their backdrops stop the widgets below.
    const PointerState& pointer = input.RawPointer();
    const Vec2 position = pointer.position;
    if (m_Tracking && !pointer.held && !pointer.released) {
        // The release came while this system was off or not in charge.
        EndMissedGesture();
        return;
    }
    // The old gesture must end first, because PointerDown overwrites the state its up and click
    // depend on.
    if (pointer.released && pointer.held) {
        // Released and pressed again within one frame.
        if (m_Tracking)
            PointerUp(position);
        PointerDown(position);
        return;
    }
    // Down, move and up run in this order, so a tap that starts and ends within one frame still
    // gives a click.
    if (pointer.pressed)
        PointerDown(position);
    if (m_Tracking)
        PointerMove(position);
    if (pointer.released && m_Tracking)
        PointerUp(position);
}

void EventSystem::EndMissedGesture()
{
    // Cleared before PointerUp reads it, so no click results; reusing the last position gives a
    // zero delta.
    m_EligibleForClick = false;
    PointerUp(m_LastPosition);
}

void EventSystem::PointerDown(Vec2 position)
{
    if (m_Tracking)
        EndMissedGesture();
    // All gesture state is reset before the raycast. A press that hits nothing is still tracked,
    // but with null objects, so its moves and release reach no handler.
    m_Tracking = true;
    m_Dragging = false;
    m_EligibleForClick = true;
    m_PressPosition = position;
    m_LastPosition = position;
    m_PressObject = nullptr;
    m_DragObject = nullptr;
    m_EventCamera = nullptr;

    const UiSystem::Hit hit = UiSystem::Of(GetRuntime()).Raycast(position);
    Graphic* graphic = hit.graphic.Get();
    if (!graphic)
        return;
    m_EventCamera = hit.camera;
    Object* over = &graphic->GetObject();
    // An object that handles only clicks is taken when nobody above handles the down event, so it
    // can still be matched on release.
    Object* pressed = FindHandlerObject<IPointerDownHandler>(over);
    if (!pressed)
        pressed = FindHandlerObject<IPointerClickHandler>(over);
    m_PressObject = pressed;
    // Searched apart from the press: a button inside a draggable list gives the button as press
    // object and the list as drag object.
    m_DragObject = FindHandlerObject<IDragHandler>(over);

    const PointerEventData data = EventData(position, {});
    Execute<IPointerDownHandler>(m_PressObject, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    Execute<IInitializePotentialDragHandler>(m_DragObject, [&](IInitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerMove(Vec2 position)
{
    const Vec2 delta = position - m_LastPosition;
    m_LastPosition = position;
    if (!m_DragObject)
        return;
    const PointerEventData data = EventData(position, delta);
    // Measured from the press, not the last position, so slow movement adds up. With a threshold
    // of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and starts the drag.
    if (!m_Dragging && (position - m_PressPosition).Length() >= static_cast<float>(m_PixelDragThreshold)) {
        m_Dragging = true;
        m_EligibleForClick = false;
        Execute<IBeginDragHandler>(m_DragObject, [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
        // The press is over for a widget that does not take the drag itself.
        if (m_PressObject.Get() != m_DragObject.Get()) {
            // The member is cleared before the call, so PointerUp does not send this widget a
            // second up event.
            const Handle<Object> pressed = m_PressObject;
            m_PressObject = nullptr;
            Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        }
    }
    // Also runs in the frame the drag begins, right after OnBeginDrag; a pointer at rest sends
    // nothing.
    if (m_Dragging && (delta.x != 0 || delta.y != 0))
        Execute<IDragHandler>(m_DragObject, [&](IDragHandler& handler) { handler.OnDrag(data); });
}

void EventSystem::PointerUp(Vec2 position)
{
    const Vec2 delta = position - m_LastPosition;
    m_LastPosition = position;
    // A fresh raycast finds what lies under the pointer now; a click needs it to lead to the same
    // object that was pressed.
    const UiSystem::Hit hit = UiSystem::Of(GetRuntime()).Raycast(position);
    Object* over = hit.graphic ? &hit.graphic->GetObject() : nullptr;
    const Handle<Object> clickTarget = FindHandlerObject<IPointerClickHandler>(over);

    // Taken out first: the handlers below may start a new gesture or destroy us.
    const Handle<Object> pressed = m_PressObject;
    const Handle<Object> dragged = m_DragObject;
    const bool dragging = m_Dragging;
    // Testing pressed keeps a press and release over empty space, both null, from counting as a
    // match.
    const bool click = m_EligibleForClick && pressed && clickTarget.Get() == pressed.Get();
    const PointerEventData data = EventData(position, delta);
    m_Tracking = false;
    m_Dragging = false;
    m_EligibleForClick = false;
    m_PressObject = nullptr;
    m_DragObject = nullptr;

    // From here only locals are used, as a handler may have destroyed this component. Up comes
    // before click, so a button has dropped its pressed tint when its listeners run.
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    if (click)
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    if (dragging)
        Execute<IEndDragHandler>(dragged, [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
}

} // namespace Engine
