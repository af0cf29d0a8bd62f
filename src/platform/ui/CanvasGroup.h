#pragma once
/// Settings for a whole subtree of widgets: its alpha multiplies every graphic
/// below it (nested groups multiply), and it can stop the subtree from taking
/// pointer input or from being interactable.

#include <algorithm>
#include <cmath>

#include "platform/ui/UiComponent.h"

namespace Engine {

class CanvasGroup : public UiComponent {
public:
    /// Graphics below can be hit by the pointer (false lets touches pass through).
    bool m_BlocksRaycasts = true;
    /// Buttons below react to clicks.
    bool m_Interactable = true;

    UiKind Kind() const override { return UiKind::CanvasGroup; }

    /// Multiplies the alpha of every graphic below.
    float GetAlpha() const { return m_Alpha; }
    /// Clamped to 0..1 (not-a-number reads as 0).
    void SetAlpha(float alpha) { m_Alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

private:
    float m_Alpha = 1;
};

} // namespace Engine
