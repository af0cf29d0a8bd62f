#include "platform/engine/Input.h"

namespace Engine {

void Input::BeginFrame()
{
    m_Pressed = false;
    m_Released = false;
    m_KeyDown.fill(false);
    for (const Event& event : m_Queue) {
        switch (event.kind) {
        case EventKind::PointerDown:
            m_Position = event.position;
            m_Pressed = !m_Held || m_Pressed;
            m_Held = true;
            break;
        case EventKind::PointerMove:
            m_Position = event.position;
            break;
        case EventKind::PointerUp:
            m_Position = event.position;
            m_Released = m_Held || m_Released;
            m_Held = false;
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

} // namespace Engine
