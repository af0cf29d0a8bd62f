/*
 * Lays children out in one line with a single set of code for both directions, by translating
 * "along" and "across" the axis into width and height. FitSize and PreferredSize measure through
 * LengthAlong and ChildLength, and Arrange uses the same helpers for lengths the group does not
 * control. Arrange then walks a cursor over the children, rightward for a row and downward for a
 * column.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace Engine {

bool HorizontalOrVerticalLayoutGroup::ControlsAlong() const
{
    return m_Axis == RectTransform::Axis::Horizontal ? m_ChildControlWidth : m_ChildControlHeight;
}

bool HorizontalOrVerticalLayoutGroup::ControlsAcross() const
{
    return m_Axis == RectTransform::Axis::Horizontal ? m_ChildControlHeight : m_ChildControlWidth;
}

float HorizontalOrVerticalLayoutGroup::ChildLength(const RectTransform& child, const Rect& ownRect, bool along) const
{
    // Equality picks the side for all four cases: across a column is false == false, so true,
    // which reads the width.
    const bool horizontal = (m_Axis == RectTransform::Axis::Horizontal) == along;
    const Rect rect = child.RectInParent(ownRect);
    return horizontal ? rect.width : rect.height;
}

float HorizontalOrVerticalLayoutGroup::LengthAlong(const Rect& ownRect) const
{
    const Object& object = GetObject();
    float length = 0;
    int count = 0;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (const RectTransform* child = LayoutChild(object, i)) {
            length += ChildLength(*child, ownRect, true);
            ++count;
        }
    // The clamp keeps a group without children from counting minus one gap.
    return length + m_Spacing * static_cast<float>(std::max(count - 1, 0));
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(const Rect& ownRect) const
{
    const Object& object = GetObject();
    float across = 0;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (const RectTransform* child = LayoutChild(object, i))
            across = std::max(across, ChildLength(*child, ownRect, false));
    const float along = LengthAlong(ownRect);
    if (m_Axis == RectTransform::Axis::Horizontal)
        return {along + m_Padding.left + m_Padding.right, across + m_Padding.top + m_Padding.bottom};
    return {across + m_Padding.left + m_Padding.right, along + m_Padding.top + m_Padding.bottom};
}

void HorizontalOrVerticalLayoutGroup::FitSize(RectTransform& own, const Rect& parentRect) const
{
    // Controlled children take their length from the group's, so fitting the group to them would
    // be circular.
    if (!m_FitToChildren || ControlsAlong())
        return;
    const Rect ownRect = own.RectInParent(parentRect);
    // Children are measured against the group's rectangle as it is before the resize.
    const float length = LengthAlong(ownRect);
    if (m_Axis == RectTransform::Axis::Horizontal)
        SetLength(own, parentRect, m_Axis, length + m_Padding.left + m_Padding.right);
    else
        SetLength(own, parentRect, m_Axis, length + m_Padding.top + m_Padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& ownRect) const
{
    const int count = LayoutChildCount();
    if (count == 0)
        return;
    const Object& object = GetObject();
    const bool horizontal = m_Axis == RectTransform::Axis::Horizontal;
    const Rect inner{ownRect.x + m_Padding.left, ownRect.y + m_Padding.bottom, ownRect.width - m_Padding.left - m_Padding.right,
                     ownRect.height - m_Padding.top - m_Padding.bottom};
    const float innerAlong = horizontal ? inner.width : inner.height;
    const float innerAcross = horizontal ? inner.height : inner.width;
    const float gaps = m_Spacing * static_cast<float>(count - 1);
    // An inner length of 320 with three children and spacing 10 leaves 300 after the gaps, so 100
    // each. When the gaps alone exceed the room, the length stops at 0 instead of turning
    // negative.
    const float sharedLength = std::max(0.0f, (innerAlong - gaps) / static_cast<float>(count));
    // Shared lengths plus gaps fill the inner length exactly, so alignment along the axis then has
    // no effect; it matters for children that keep their own length.
    const float total = ControlsAlong() ? gaps + sharedLength * static_cast<float>(count) : LengthAlong(ownRect);

    const float horizontalFraction = HorizontalFraction(m_ChildAlignment);
    const float verticalFraction = VerticalFraction(m_ChildAlignment);
    // Along a row the cursor is the next child's left edge; along a column its top edge.
    float cursor = horizontal ? inner.x + horizontalFraction * (inner.width - total)
                              : inner.YMax() - (1 - verticalFraction) * (inner.height - total);
    for (int i = 0; i < object.ChildCount(); ++i) {
        RectTransform* child = LayoutChild(object, i);
        if (!child)
            continue;
        // Lengths the group does not control are read before Place is called on this child, so
        // they are the child's own.
        const float along = ControlsAlong() ? sharedLength : ChildLength(*child, ownRect, true);
        const float across = ControlsAcross() ? innerAcross : ChildLength(*child, ownRect, false);
        Rect placed;
        if (horizontal) {
            placed = {cursor, inner.y + verticalFraction * (inner.height - across), along, across};
            cursor += along + m_Spacing;
        } else {
            // The cursor is the child's top edge while a rectangle's y is its lower one, so the
            // length is subtracted here, and again below with the gap to reach the next top.
            placed = {inner.x + horizontalFraction * (inner.width - across), cursor - along, across, along};
            cursor -= along + m_Spacing;
        }
        Place(*child, placed, ownRect);
    }
}

} // namespace Engine
