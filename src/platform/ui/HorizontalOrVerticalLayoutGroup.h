#pragma once
/// Places the active children of its object in a row (horizontal) or a column
/// (vertical), in child order, with spacing and padding. It can size the
/// children across the whole free width or height, and can grow its own
/// rectangle along its axis to fit them (the content of a scrolling list).

#include "platform/ui/LayoutGroup.h"

namespace Engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// Gap between neighbouring children along the axis.
    float m_Spacing = 0;
    /// Set the children's widths (heights): along the axis they share the free
    /// length equally; across it they take the whole free length.
    bool m_ChildControlWidth = false;
    bool m_ChildControlHeight = false;
    /// Make the group's own length along its axis fit the children and the
    /// padding (ignored when the children's length along the axis is controlled).
    bool m_FitToChildren = false;

    /// Horizontal for a row, vertical for a column.
    RectTransform::Axis GetAxis() const { return m_Axis; }

    /// With m_FitToChildren, sets the group's length along its axis to its children, gaps and padding.
    void FitSize(RectTransform& own, const Rect& parentRect) const override;
    /// Places the children one after another along the axis.
    void Arrange(const Rect& ownRect) const override;
    /// Along the axis: the children, the gaps and the padding; across it: the widest child and the padding.
    Vec2 PreferredSize(const Rect& ownRect) const override;

protected:
    /// A row or a column; the two groups below choose.
    explicit HorizontalOrVerticalLayoutGroup(RectTransform::Axis axis) : m_Axis(axis) {}

private:
    bool ControlsAlong() const;
    bool ControlsAcross() const;
    /// A child's length along (or across) the axis before it is placed.
    float ChildLength(const RectTransform& child, const Rect& ownRect, bool along) const;
    /// The children's length along the axis with the gaps, padding excluded.
    float LengthAlong(const Rect& ownRect) const;

    RectTransform::Axis m_Axis;
};

} // namespace Engine
