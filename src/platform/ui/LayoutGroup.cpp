/*
 * Helpers shared by layout groups: they pick the children that take part, and convert rectangles
 * and lengths worked out by a group into the anchored values that RectTransform stores.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/Object.h"

namespace Engine {

void LayoutGroup::Awake()
{
    RectTransform::Of(GetObject());
}

RectTransform* LayoutGroup::LayoutChild(const Object& object, int index)
{
    const Object& child = *object.Child(index);
    if (!child.ActiveSelf() || child.IsDestroyed())
        return nullptr;
    return child.GetComponent<RectTransform>();
}

int LayoutGroup::LayoutChildCount() const
{
    const Object& object = GetObject();
    int count = 0;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (LayoutChild(object, i))
            ++count;
    return count;
}

void LayoutGroup::Place(RectTransform& child, const Rect& placed, const Rect& ownRect)
{
    const Vec2 pivot = child.GetPivot();
    // The position is the pivot's offset from the group's upper-left corner. In a group spanning
    // -100 to 100 by -50 to 50, a child placed at x -100, y 20, size 50 by 30, with a centred
    // pivot gets (25, -15).
    child.PlaceByLayout({placed.x + placed.width * pivot.x - ownRect.x, placed.y + placed.height * pivot.y - ownRect.YMax()},
                        {placed.width, placed.height});
}

void LayoutGroup::SetLength(RectTransform& own, const Rect& parentRect, RectTransform::Axis axis, float length)
{
    const Vec2 anchorSpan = own.GetAnchorMax() - own.GetAnchorMin();
    Vec2 sizeDelta = own.GetSizeDelta();
    if (axis == RectTransform::Axis::Horizontal)
        sizeDelta.x = length - parentRect.width * anchorSpan.x;
    else
        sizeDelta.y = length - parentRect.height * anchorSpan.y;
    own.SetSizeDelta(sizeDelta);
}

} // namespace Engine
