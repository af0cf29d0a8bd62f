/*
 * Turns pointer events into a two-state switch that changes the sprite and shifts the face
 * together; a repeated event changes nothing.
 */
#include "content/PressedSprite.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Content {

void PressedSprite::OnPointerDown(const Engine::PointerEventData& /*data*/)
{
    Press(true);
}

void PressedSprite::OnPointerUp(const Engine::PointerEventData& /*data*/)
{
    Press(false);
}

void PressedSprite::Press(bool pressed)
{
    if (pressed == m_Down)
        return;
    m_Down = pressed;
    if (Engine::Image* image = m_Image.Get()) {
        const std::shared_ptr<Engine::Sprite>& sprite = pressed ? m_Pressed : m_Normal;
        // A missing look leaves the current sprite, but the face still moves.
        if (sprite)
            image->SetSprite(sprite);
    }
    // Relative steps: -4, then +4 restores the place.
    if (Engine::RectTransform* face = m_Face.Get())
        face->SetAnchoredPosition(face->GetAnchoredPosition() + Engine::Vec2{0, pressed ? -PRESS_DEPTH : PRESS_DEPTH});
}

} // namespace Content
