#pragma once
/// A bar showing a value from 0 to 1: its fill rectangle's anchors span the
/// filled fraction of the slider in the chosen direction.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {

class RectTransform;

class Slider : public Component {
public:
    /// The edge the fill grows from, and its way.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Applies the value to the fill set while the tree was built.
    void Awake() override;

    /// The filled fraction, 0..1.
    float GetValue() const { return m_Value; }
    /// Clamped to 0..1 (not-a-number reads as 0); moves the fill at once.
    void SetValue(float value);
    /// The rectangle stretched over the filled part (nullptr: none).
    RectTransform* GetFillRect() const { return m_FillRect.Get(); }
    void SetFillRect(RectTransform* fill);
    Direction GetDirection() const { return m_Direction; }
    void SetDirection(Direction direction);

private:
    void ApplyFill();

    float m_Value = 0;
    Direction m_Direction = Direction::LeftToRight;
    Handle<RectTransform> m_FillRect;
};

} // namespace Engine
