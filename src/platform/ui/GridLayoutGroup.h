#pragma once
/// Places the active children of its object in a grid of equal cells, a
/// fixed number of columns wide, filled left to right and then top to
/// bottom, with spacing between cells and padding inside the edges. The block
/// of cells sits in the group's rectangle by the child alignment; a short last
/// row starts at the block's left. The cells can share the free width and
/// keep an aspect (two columns of 4:5 cards), and the group can grow its
/// height to fit its rows (the content of a scrolling list).

#include "platform/ui/LayoutGroup.h"

namespace Engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    /// Size of every cell, unless m_CellAspect sets it from the width.
    Vec2 m_CellSize{100, 100};
    /// Gaps between columns (x) and between rows (y).
    Vec2 m_Spacing;
    /// Cells in a row (1 or more).
    int m_ColumnCount = 2;
    /// Above 0: the columns share the free width (the group's width less the
    /// padding and gaps) and each cell is that wide over this width-to-height
    /// ratio high (0.8 for 4:5); m_CellSize is not used.
    float m_CellAspect = 0;
    /// Make the group's height fit its rows and the padding.
    bool m_FitToChildren = false;

    /// The size of one cell inside a group whose rectangle is ownRect.
    Vec2 CellSize(const Rect& ownRect) const;

    /// With m_FitToChildren, sets the group's height to its rows, gaps and padding.
    void FitSize(RectTransform& own, const Rect& parentRect) const override;
    /// Puts each child in its cell at the cell's size.
    void Arrange(const Rect& ownRect) const override;
    /// The columns and rows of cells with their gaps, and the padding.
    Vec2 PreferredSize(const Rect& ownRect) const override;

private:
    int Columns() const { return m_ColumnCount > 0 ? m_ColumnCount : 1; }
    /// Width and height of the block of cells for a number of children.
    Vec2 BlockSize(const Rect& ownRect, int count) const;
};

} // namespace Engine
