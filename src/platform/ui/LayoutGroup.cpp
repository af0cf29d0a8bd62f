#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace Engine {

namespace {

/// The rectangle transform of a child that takes part in the layout, or nullptr.
RectTransform* LayoutChild(const Object& object, int index)
{
    const Object& child = *object.Child(index);
    if (!child.ActiveSelf() || child.IsDestroyed())
        return nullptr;
    return child.GetComponent<RectTransform>();
}

} // namespace

void LayoutGroup::Awake()
{
    RectTransform::Of(GetObject());
}

bool LayoutGroup::ControlsAlong() const
{
    return m_Axis == RectTransform::Axis::Horizontal ? m_ChildControlWidth : m_ChildControlHeight;
}

bool LayoutGroup::ControlsAcross() const
{
    return m_Axis == RectTransform::Axis::Horizontal ? m_ChildControlHeight : m_ChildControlWidth;
}

float LayoutGroup::ChildLength(const RectTransform& child, const Rect& ownRect, bool along) const
{
    const bool horizontal = (m_Axis == RectTransform::Axis::Horizontal) == along;
    const Rect rect = child.RectIn(ownRect);
    return horizontal ? rect.width : rect.height;
}

void LayoutGroup::FitSize(RectTransform& own, const Rect& parentRect) const
{
    if (!m_FitToChildren || ControlsAlong())
        return;
    const Vec2 anchorSpan = own.GetAnchorMax() - own.GetAnchorMin();
    const Rect ownRect = own.RectIn(parentRect);
    const Object& object = GetObject();
    float length = 0;
    int count = 0;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (const RectTransform* child = LayoutChild(object, i)) {
            length += ChildLength(*child, ownRect, true);
            ++count;
        }
    length += m_Spacing * static_cast<float>(std::max(count - 1, 0));
    Vec2 sizeDelta = own.GetSizeDelta();
    if (m_Axis == RectTransform::Axis::Horizontal)
        sizeDelta.x = length + m_Padding.left + m_Padding.right - parentRect.width * anchorSpan.x;
    else
        sizeDelta.y = length + m_Padding.top + m_Padding.bottom - parentRect.height * anchorSpan.y;
    own.SetSizeDelta(sizeDelta);
}

void LayoutGroup::Arrange(const Rect& ownRect) const
{
    const Object& object = GetObject();
    int count = 0;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (LayoutChild(object, i))
            ++count;
    if (count == 0)
        return;

    const bool horizontal = m_Axis == RectTransform::Axis::Horizontal;
    const Rect inner{ownRect.x + m_Padding.left, ownRect.y + m_Padding.bottom, ownRect.width - m_Padding.left - m_Padding.right,
                     ownRect.height - m_Padding.top - m_Padding.bottom};
    const float innerAlong = horizontal ? inner.width : inner.height;
    const float innerAcross = horizontal ? inner.height : inner.width;
    const float gaps = m_Spacing * static_cast<float>(count - 1);
    const float sharedLength = std::max(0.0f, (innerAlong - gaps) / static_cast<float>(count));

    float total = gaps;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (const RectTransform* child = LayoutChild(object, i))
            total += ControlsAlong() ? sharedLength : ChildLength(*child, ownRect, true);

    const float horizontalFraction = HorizontalFraction(m_ChildAlignment);
    const float verticalFraction = VerticalFraction(m_ChildAlignment);
    // Along a row the cursor is the next child's left edge; along a column its top edge.
    float cursor = horizontal ? inner.x + horizontalFraction * (inner.width - total)
                              : inner.YMax() - (1 - verticalFraction) * (inner.height - total);
    for (int i = 0; i < object.ChildCount(); ++i) {
        RectTransform* child = LayoutChild(object, i);
        if (!child)
            continue;
        const float along = ControlsAlong() ? sharedLength : ChildLength(*child, ownRect, true);
        const float across = ControlsAcross() ? innerAcross : ChildLength(*child, ownRect, false);
        Rect placed;
        if (horizontal) {
            placed = {cursor, inner.y + verticalFraction * (inner.height - across), along, across};
            cursor += along + m_Spacing;
        } else {
            placed = {inner.x + horizontalFraction * (inner.width - across), cursor - along, across, along};
            cursor -= along + m_Spacing;
        }
        const Vec2 pivot = child->GetPivot();
        child->PlaceByLayout({placed.x + placed.width * pivot.x - ownRect.x, placed.y + placed.height * pivot.y - ownRect.YMax()},
                             {placed.width, placed.height});
    }
}

} // namespace Engine
