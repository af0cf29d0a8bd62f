#pragma once
/// The rectangle of an interface object, placed inside its parent's rectangle
/// by anchors (fractions of the parent), a pivot (fraction of its own size),
/// an anchored position (pivot from the anchor point) and a size delta (size
/// beyond the anchors' span). It owns the x and y of its object's local
/// position: it writes them whenever it changes, and reads back a move made
/// through the transform (a tween, SetPosition) as a new anchored position.

#include <array>

#include "platform/engine/Math.h"
#include "platform/ui/UiComponent.h"

namespace Engine {

class Camera;
class LayoutGroup;

class RectTransform : public UiComponent {
public:
    /// Width (horizontal) or height (vertical).
    enum class Axis { Horizontal, Vertical };

    UiKind Kind() const override { return UiKind::RectTransform; }
    /// Writes the local position for the parent the object has once live.
    void Awake() override;

    /// The rectangle transform of an object, added when it has none.
    static RectTransform& Of(Object& object);

    /// Lower-left anchor as a fraction of the parent rectangle (the anchored position is kept).
    Vec2 GetAnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vec2 anchor);
    /// Upper-right anchor as a fraction of the parent rectangle.
    Vec2 GetAnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vec2 anchor);
    /// The point of the rectangle, as a fraction of its size, that the anchored position places.
    Vec2 GetPivot() const { return m_Pivot; }
    void SetPivot(Vec2 pivot);
    /// The pivot's offset from the anchor reference point, in parent units.
    Vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    /// Size minus the span of the anchors inside the parent.
    Vec2 GetSizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vec2 size);
    /// Lower-left corner relative to the lower-left anchor.
    Vec2 GetOffsetMin() const;
    void SetOffsetMin(Vec2 offset);
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 GetOffsetMax() const;
    void SetOffsetMax(Vec2 offset);
    /// Makes the size along one axis `size`, whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle in its own space: the pivot is at the origin.
    Rect GetRect() const;
    /// The rectangle in its own space as it would be inside a given parent rectangle.
    Rect RectInParent(const Rect& parentRect) const { return RectIn(parentRect); }
    /// Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> GetWorldCorners() const;

    /// Rewrites the object's local x and y from the given parent rectangle
    /// (the canvas walk calls it top-down) and returns the own rectangle.
    Rect Refresh(const Rect& parentRect);

private:
    friend class LayoutGroup;

    /// Parent's rectangle, or an empty one at the origin without a parent rectangle.
    Rect ParentRect() const;
    /// The own rectangle (pivot at the origin) inside a given parent rectangle.
    Rect RectIn(const Rect& parentRect) const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    /// The transform was moved since the last write.
    bool MovedOutside() const;
    /// Takes a move made through the transform as the anchored position.
    void AdoptOutsideMove(const Rect& parentRect);
    void WriteLocalPosition(const Rect& parentRect);
    /// Placement by a layout group: anchors at the parent's upper-left corner.
    void PlaceByLayout(Vec2 anchoredPosition, Vec2 size);

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition;
    Vec2 m_SizeDelta{100, 100};
    // What was last written into the transform, to notice moves made through it.
    Vec2 m_WrittenLocal;
    bool m_HasWritten = false;
};

/// Converts a screen point (pixels, origin lower left) into the local space
/// of a rectangle, through the camera its canvas is drawn with (nullptr: a
/// canvas drawn straight in screen pixels). False when the point's ray misses
/// the rectangle's plane.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec2& local);

} // namespace Engine
