#pragma once
/// Base of the components that place the active children of their object
/// inside its rectangle (rows, columns, grids), in child order, with padding;
/// the block of children sits in the group's rectangle by the child
/// alignment. The canvas walk runs a group before it reaches the children,
/// every pass: first FitSize (a group may size itself to its children), then
/// Arrange once the group's own rectangle is known.

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiComponent.h"

namespace Engine {

class LayoutGroup : public UiComponent {
public:
    /// Free space kept inside the group's edges.
    struct Padding {
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;
    };

    Padding m_Padding;
    /// Where the children sit when they do not fill the group.
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;

    UiKind Kind() const override { return UiKind::LayoutGroup; }
    /// Gives the object a rectangle transform if it has none.
    void Awake() override;

    /// Sets the group's own size from its children where it is asked to fit them.
    virtual void FitSize(RectTransform& own, const Rect& parentRect) const = 0;
    /// Places the children inside the group's rectangle.
    virtual void Arrange(const Rect& ownRect) const = 0;
    /// The size the children and the padding take, for a group whose rectangle
    /// is ownRect now (what a size fitter gives the group).
    virtual Vec2 PreferredSize(const Rect& ownRect) const = 0;

protected:
    /// The rectangle transform of a child that takes part in the layout (active, not being destroyed), or nullptr.
    static RectTransform* LayoutChild(const Object& object, int index);
    /// Children that take part in the layout.
    int LayoutChildCount() const;
    /// Puts a child at a rectangle given in the group's own space (pivot at the origin).
    static void Place(RectTransform& child, const Rect& placed, const Rect& ownRect);
    /// Sets the group's size on one axis (anchors kept) so that its rectangle is `length` long.
    static void SetLength(RectTransform& own, const Rect& parentRect, RectTransform::Axis axis, float length);
};

} // namespace Engine
