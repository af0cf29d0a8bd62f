#pragma once
/// Places the active children of its object in a row (horizontal) or a column
/// (vertical), in child order, with spacing and padding; the block of children
/// sits in the group's rectangle by the child alignment. It can size the
/// children across the whole free width or height, and can grow its own
/// rectangle along its axis to fit them (the content of a scrolling list).
/// The canvas walk runs it before it reaches the children, every pass.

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

    /// Gap between neighbouring children along the axis.
    float m_Spacing = 0;
    Padding m_Padding;
    /// Where the children sit when they do not fill the group.
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    /// Set the children's widths (heights): along the axis they share the free
    /// length equally; across it they take the whole free length.
    bool m_ChildControlWidth = false;
    bool m_ChildControlHeight = false;
    /// Make the group's own length along its axis fit the children and the
    /// padding (ignored when the children's length along the axis is controlled).
    bool m_FitToChildren = false;

    UiKind Kind() const override { return UiKind::LayoutGroup; }
    /// Gives the object a rectangle transform if it has none.
    void Awake() override;

    RectTransform::Axis GetAxis() const { return m_Axis; }

    /// Sets the group's own size from its children when it fits them.
    void FitSize(RectTransform& own, const Rect& parentRect) const;
    /// Places the children inside the group's rectangle.
    void Arrange(const Rect& ownRect) const;

protected:
    explicit LayoutGroup(RectTransform::Axis axis) : m_Axis(axis) {}

private:
    bool ControlsAlong() const;
    bool ControlsAcross() const;
    /// A child's length along (or across) the axis before it is placed.
    float ChildLength(const RectTransform& child, const Rect& ownRect, bool along) const;

    RectTransform::Axis m_Axis;
};

} // namespace Engine
