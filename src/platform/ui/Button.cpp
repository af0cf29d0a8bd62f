/*
 * Turns pointer events into a pressed state, a tint on the target graphic and calls to the click
 * listeners. Changes to the switch, the press or the target end in ApplyTint, which picks the
 * colour afresh from the state at that moment.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Engine {

void Button::Awake()
{
    if (!m_TargetGraphic)
        m_TargetGraphic = GetObject().GetComponent<Graphic>();
    ApplyTint();
}

void Button::Start()
{
    // A graphic added after the button on a live object is found here.
    if (!m_TargetGraphic)
        m_TargetGraphic = GetObject().GetComponent<Graphic>();
    ApplyTint();
}

void Button::AddClickListener(std::function<void()> listener)
{
    m_ClickListeners.push_back(std::move(listener));
}

bool Button::IsInteractable() const
{
    if (!m_Interactable)
        return false;
    // Starts at the button's own object, so a group placed there counts too; a disabled group has
    // no say.
    for (const Object* node = &GetObject(); node; node = node->Parent())
        for (int i = 0; i < node->ComponentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(&node->ComponentAt(i));
            if (group && group->IsActiveAndEnabled() && !group->m_Interactable)
                return false;
        }
    return true;
}

void Button::SetInteractable(bool interactable)
{
    m_Interactable = interactable;
    // Ends the press as well, so switching back on while the pointer is still down shows the
    // normal tint.
    if (!interactable)
        m_Pressed = false;
    ApplyTint();
}

void Button::SetTargetGraphic(Graphic* graphic)
{
    // White multiplies to no change, so the old graphic does not keep a pressed or disabled tint.
    if (Graphic* old = m_TargetGraphic.Get())
        old->SetTint({1, 1, 1, 1});
    m_TargetGraphic = graphic;
    ApplyTint();
}

void Button::ApplyTint()
{
    Graphic* graphic = m_TargetGraphic.Get();
    if (!graphic)
        return;
    if (!IsInteractable())
        graphic->SetTint(m_Colors.disabled);
    else
        graphic->SetTint(m_Pressed ? m_Colors.pressed : m_Colors.normal);
}

void Button::OnPointerDown(const PointerEventData&)
{
    if (!IsInteractable())
        return;
    m_Pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&)
{
    // Not guarded by IsInteractable: a press must end even if the button was switched off while
    // held.
    m_Pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&)
{
    if (!IsInteractable())
        return;
    // Copy: a listener may add listeners, or destroy this button.
    const std::vector<std::function<void()>> listeners = m_ClickListeners;
    for (const auto& listener : listeners)
        listener();
}

} // namespace Engine
