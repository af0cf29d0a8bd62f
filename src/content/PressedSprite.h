#pragma once
/// Shows a button's pressed twin while the pointer holds it: the same shape
/// moved down onto its shadow, its caption moving down with it. The image
/// gets its own sprite back on release.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Texture.h"
#include "platform/ui/EventHandlers.h"

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Content {

class PressedSprite : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    /// The image that changes, and its two looks.
    Engine::Handle<Engine::Image> m_Image;
    std::shared_ptr<Engine::Sprite> m_Normal;
    std::shared_ptr<Engine::Sprite> m_Pressed;
    /// What sits on the button's face (its caption); optional.
    Engine::Handle<Engine::RectTransform> m_Face;

    /// How far the pressed twin's shape sits below the normal one, canvas units.
    static constexpr float PRESS_DEPTH = 4;

    /// The pointer went down on the button: the pressed twin shows.
    void OnPointerDown(const Engine::PointerEventData& data) override;
    /// The press is over (released, or taken by a drag): the normal look is back.
    void OnPointerUp(const Engine::PointerEventData& data) override;

private:
    void Press(bool pressed);

    bool m_Down = false;
};

} // namespace Content
