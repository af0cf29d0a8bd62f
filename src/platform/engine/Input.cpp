/*
 * Turns queued events into two pointer states per frame: the raw one, and the one seen below
 * overlays. The order in BeginFrame matters, since the second state is derived from the fresh raw
 * state and the fresh capture flags. Held states carry over between frames, while edges last for
 * one.
 */
#include "platform/engine/Input.h"

#include "platform/engine/InputCapture.h"

namespace Engine {

void Input::AddCapture(InputCapture& capture)
{
    m_Captures.emplace_back(&capture);
}

void Input::BeginFrame()
{
    ApplyQueue();
    RefreshCaptures();
    UpdateWorldPointer();
}

void Input::ApplyQueue()
{
    m_Raw.pressed = false;
    m_Raw.released = false;
    m_KeyDown.fill(false);
    for (const Event& event : m_Queue) {
        switch (event.kind) {
        case EventKind::PointerDown:
            m_Raw.position = event.position;
            // A repeated down while held makes no new press, yet a press already noted in this
            // pass survives. Down then up in one pass leaves pressed and released true, held
            // false.
            m_Raw.pressed = !m_Raw.held || m_Raw.pressed;
            m_Raw.held = true;
            break;
        case EventKind::PointerMove:
            m_Raw.position = event.position;
            break;
        case EventKind::PointerUp:
            m_Raw.position = event.position;
            m_Raw.released = m_Raw.held || m_Raw.released;
            m_Raw.held = false;
            break;
        case EventKind::KeyDown:
            m_KeyDown[Index(event.key)] = !m_KeyHeld[Index(event.key)];
            m_KeyHeld[Index(event.key)] = true;
            break;
        case EventKind::KeyUp:
            m_KeyHeld[Index(event.key)] = false;
            break;
        }
    }
    m_Queue.clear();
}

void Input::RefreshCaptures()
{
    // Must come first: the loop below dereferences every handle unchecked.
    std::erase_if(m_Captures, [](const Handle<InputCapture>& capture) { return !capture; });
    m_PointerCaptured = false;
    m_KeysCaptured = false;
    for (const Handle<InputCapture>& handle : m_Captures) {
        const InputCapture& capture = *handle;
        if (!capture.IsActiveAndEnabled())
            continue;
        m_PointerCaptured = m_PointerCaptured || capture.m_TakesPointer;
        m_KeysCaptured = m_KeysCaptured || capture.m_TakesKeys;
    }
}

void Input::UpdateWorldPointer()
{
    const bool heldBelow = m_World.held;
    if (m_PointerCaptured) {
        // Whatever gesture is under way now belongs to the overlay.
        m_GestureSeenBelow = false;
        m_World.pressed = false;
        m_World.held = false;
        m_World.released = heldBelow;
        return;
    }
    if (m_Raw.pressed)
        m_GestureSeenBelow = true;
    m_World.pressed = m_Raw.pressed;
    // A tap within one frame was not held before, so its own press lets the release through; a
    // gesture hidden by an overlay ends without one.
    m_World.released = m_Raw.released && (heldBelow || m_Raw.pressed);
    m_World.held = m_Raw.held && m_GestureSeenBelow;
    m_World.position = m_Raw.position;
    if (!m_Raw.held)
        m_GestureSeenBelow = true;
}

} // namespace Engine
