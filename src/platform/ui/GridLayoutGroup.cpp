/*
 * Lays active children out in equal cells by arithmetic on the group's rectangle, with y growing
 * upward. CellSize feeds BlockSize, which feeds both PreferredSize and Arrange, so the measured
 * height and the placed rows agree. FitSize writes the group's own length and Arrange writes the
 * children.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace Engine {

Vec2 GridLayoutGroup::CellSize(const Rect& ownRect) const
{
    if (m_CellAspect <= 0)
        return m_CellSize;
    // With width 220, padding 10 on both sides, gap 20 and two columns, 180 is free: cells are 90
    // wide and, at aspect 0.8, 112.5 high.
    const float freeWidth = ownRect.width - m_Padding.left - m_Padding.right - m_Spacing.x * static_cast<float>(Columns() - 1);
    const float width = std::max(0.0f, freeWidth / static_cast<float>(Columns()));
    return {width, width / m_CellAspect};
}

Vec2 GridLayoutGroup::BlockSize(const Rect& ownRect, int count) const
{
    if (count == 0)
        return {};
    const Vec2 cell = CellSize(ownRect);
    // Fewer children than columns make a narrower block, which alignment can then shift.
    const int columns = std::min(count, Columns());
    // Rounds up, so 5 children in 2 columns take (5 + 1) / 2 = 3 rows.
    const int rows = (count + Columns() - 1) / Columns();
    return {cell.x * static_cast<float>(columns) + m_Spacing.x * static_cast<float>(columns - 1),
            cell.y * static_cast<float>(rows) + m_Spacing.y * static_cast<float>(rows - 1)};
}

Vec2 GridLayoutGroup::PreferredSize(const Rect& ownRect) const
{
    const Vec2 block = BlockSize(ownRect, LayoutChildCount());
    // Cells that share the width fill it whatever the number of children.
    const float width = m_CellAspect > 0 ? ownRect.width : block.x + m_Padding.left + m_Padding.right;
    return {width, block.y + m_Padding.top + m_Padding.bottom};
}

void GridLayoutGroup::FitSize(RectTransform& own, const Rect& parentRect) const
{
    if (!m_FitToChildren)
        return;
    // The current width is needed first, because with an aspect the cell height follows from it.
    const Rect ownRect = own.RectInParent(parentRect);
    SetLength(own, parentRect, RectTransform::Axis::Vertical, PreferredSize(ownRect).y);
}

void GridLayoutGroup::Arrange(const Rect& ownRect) const
{
    const int count = LayoutChildCount();
    if (count == 0)
        return;
    const Object& object = GetObject();
    const Vec2 cell = CellSize(ownRect);
    const Vec2 block = BlockSize(ownRect, count);
    const Rect inner{ownRect.x + m_Padding.left, ownRect.y + m_Padding.bottom, ownRect.width - m_Padding.left - m_Padding.right,
                     ownRect.height - m_Padding.top - m_Padding.bottom};
    const float left = inner.x + HorizontalFraction(m_ChildAlignment) * (inner.width - block.x);
    const float top = inner.YMax() - (1 - VerticalFraction(m_ChildAlignment)) * (inner.height - block.y);
    int index = 0;
    for (int i = 0; i < object.ChildCount(); ++i) {
        RectTransform* child = LayoutChild(object, i);
        if (!child)
            continue;
        // index counts only laid-out children, unlike i, so a skipped child leaves no hole in the
        // grid.
        const int column = index % Columns();
        const int row = index / Columns();
        ++index;
        const float x = left + static_cast<float>(column) * (cell.x + m_Spacing.x);
        // A rectangle's y is its lower edge, hence the extra cell height below the row's top.
        const float y = top - static_cast<float>(row) * (cell.y + m_Spacing.y) - cell.y;
        Place(*child, {x, y, cell.x, cell.y}, ownRect);
    }
}

} // namespace Engine
