#pragma once
/// One button of a tab bar: the bar sizes and places it, and concrete buttons
/// replace SetNormal and SetActive to change their look.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class RectTransform;
} // namespace Engine

namespace Orvel::View {

class TabButton : public Engine::Component {
public:
    /// Keeps the button's rectangle transform (adding one if the object has none).
    void Awake() override;
    /// Makes the button width wide (height unchanged) with its centre at left + width / 2, 0.
    virtual void Resize(float width, float left);
    /// Looks like a tab that is not the current one; the base does nothing.
    virtual void SetNormal() {}
    /// Looks like the current tab; the base does nothing.
    virtual void SetActive() {}

protected:
    /// The button's own rectangle.
    Engine::Handle<Engine::RectTransform> m_RectTransform;
};

} // namespace Orvel::View
