/*
 * Keeps a fill rectangle's anchors in step with a value and a direction. Each setter stores its
 * input and then reapplies the whole fill, so the setters may come in any order, and a value set
 * without a fill waits for one.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Engine {

void Slider::Awake()
{
    ApplyFill();
}

void Slider::SetValue(float value)
{
    // A ratio of nothing (0 / 0) reads as empty rather than poisoning the fill.
    m_Value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    ApplyFill();
}

void Slider::SetFillRect(RectTransform* fill)
{
    m_FillRect = fill;
    ApplyFill();
}

void Slider::SetDirection(Direction direction)
{
    m_Direction = direction;
    ApplyFill();
}

void Slider::ApplyFill()
{
    RectTransform* fill = m_FillRect.Get();
    if (!fill)
        return;
    // Both anchors are written each time, so a change of direction leaves nothing of the old span.
    // At 0.25, RightToLeft spans x from 0.75 to 1.
    switch (m_Direction) {
    case Direction::LeftToRight:
        fill->SetAnchorMin({0, 0});
        fill->SetAnchorMax({m_Value, 1});
        break;
    case Direction::RightToLeft:
        fill->SetAnchorMin({1 - m_Value, 0});
        fill->SetAnchorMax({1, 1});
        break;
    case Direction::BottomToTop:
        fill->SetAnchorMin({0, 0});
        fill->SetAnchorMax({1, m_Value});
        break;
    case Direction::TopToBottom:
        fill->SetAnchorMin({0, 1 - m_Value});
        fill->SetAnchorMax({1, 1});
        break;
    }
}

} // namespace Engine
