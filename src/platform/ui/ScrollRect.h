#pragma once
/// A scroll view: its content rectangle moves inside a viewport (by default
/// the scroll view's own rectangle) when dragged along the enabled axes. After
/// a release the content keeps moving and slows down (inertia), and content
/// pulled past an edge is held back while dragged and springs back after
/// (elastic), or cannot pass the edge at all (clamped). Normalized positions
/// go from 0 (left, bottom) to 1 (right, top).

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/EventHandlers.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    /// What happens at the content's edges: nothing, a spring, or a hard stop.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    /// Scrolling along each axis is allowed (the game switches sideways scrolling off while a piece is dragged).
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    /// Time the elastic spring-back takes, roughly, in seconds.
    float m_Elasticity = 0.1f;
    /// Keep moving after a release.
    bool m_Inertia = true;
    /// Fraction of the speed left after one second of coasting.
    float m_DecelerationRate = 0.135f;

    /// The rectangle that moves (nullptr: nothing scrolls).
    RectTransform* GetContent() const { return m_Content.Get(); }
    void SetContent(RectTransform* content) { m_Content = content; }
    /// The visible window; nullptr uses the scroll view's own rectangle.
    RectTransform* GetViewport() const { return m_Viewport.Get(); }
    void SetViewport(RectTransform* viewport) { m_Viewport = viewport; }

    /// Where the content stands between its ends along x (0 left, 1 right) or y (0 bottom, 1 top).
    float GetHorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    /// Clamped to 0..1 (not-a-number is ignored); stops any coasting along that axis.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float GetVerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    /// Speed of the content in its parent's units per second.
    Vec2 GetVelocity() const { return m_Velocity; }
    bool IsDragging() const { return m_Dragging; }

    /// Coasting, spring-back and the speed measured while dragging, on unscaled time.
    void Update() override;

    /// A press stops coasting; a drag moves the content along the enabled axes.
    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    /// Content and viewport boxes in the viewport's space.
    struct Bounds {
        Vec2 viewMin, viewMax;
        Vec2 contentMin, contentMax;
    };

    RectTransform& ViewRect() const;
    bool ComputeBounds(Bounds& bounds) const;
    /// How far the content (moved by delta) must go back to sit inside its limits.
    Vec2 CalculateOffset(const Bounds& bounds, Vec2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vec2 position);

    Handle<RectTransform> m_Content;
    Handle<RectTransform> m_Viewport;
    Vec2 m_Velocity;
    bool m_Dragging = false;
    Vec2 m_PointerStartLocal;
    Vec2 m_ContentStartPosition;
    Vec2 m_PreviousPosition;
};

} // namespace Engine
