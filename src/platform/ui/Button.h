#pragma once
/// A pressable widget: clicks call its listeners while it is interactable
/// (itself and every canvas group above it). Its target graphic (by default
/// the graphic on its own object) is tinted for the normal, pressed and
/// disabled states; the tint never changes the graphic's own colour.

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/EventHandlers.h"

namespace Engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    /// Tints of the target graphic by state.
    struct ColorTints {
        Color normal{1, 1, 1, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    /// Tints used for the states; change before the button is first drawn or pressed.
    ColorTints m_Colors;

    /// Takes the graphic on its own object as the target when none was set, and tints it.
    void Awake() override;
    void Start() override;

    /// Calls listener on every click, in the order listeners were added.
    void AddClickListener(std::function<void()> listener);
    /// Drops every listener (a click being handled still calls the ones it started with).
    void RemoveAllClickListeners() { m_ClickListeners.clear(); }

    /// The button's own switch and every canvas group above it allow interaction.
    bool IsInteractable() const;
    void SetInteractable(bool interactable);
    /// The graphic that shows the state tints (nullptr: none).
    Graphic* GetTargetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    /// Pressed tint while held; listeners run on a click.
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void ApplyTint();

    bool m_Interactable = true;
    bool m_Pressed = false;
    Handle<Graphic> m_TargetGraphic;
    std::vector<std::function<void()>> m_ClickListeners;
};

} // namespace Engine
