/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and into the x and y of
 * the object's transform. The last x and y written are remembered, so a different value in the
 * transform reveals a move made there. Setters that shift the anchor reference point adopt such a
 * move first, then change their field, then write the position back; adopting later would measure
 * the move from the wrong point. Rectangles are not stored but worked out from the parent's on
 * request.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"

namespace Engine {

void RectTransform::Awake()
{
    // Values set while the tree was being built were written without the
    // parent it has now.
    const Rect parent = ParentRect();
    AdoptOutsideMove(parent);
    WriteLocalPosition(parent);
}

RectTransform& RectTransform::Of(Object& object)
{
    if (RectTransform* found = object.GetComponent<RectTransform>())
        return *found;
    return object.AddComponent<RectTransform>();
}

Rect RectTransform::ParentRect() const
{
    // Only the direct parent counts. Its GetRect asks for its own parent in turn, so the cost
    // grows with the depth of the tree.
    if (const Object* parent = GetObject().Parent())
        if (const RectTransform* parentRect = parent->GetComponent<RectTransform>())
            return parentRect->GetRect();
    return {};
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const
{
    const Vec2 origin{parentRect.x, parentRect.y};
    const Vec2 size{parentRect.width, parentRect.height};
    const Vec2 low = origin + size * m_AnchorMin;
    const Vec2 high = origin + size * m_AnchorMax;
    // The pivot picks a point between the anchors. In a parent spanning -100 to 100, anchors 0.25
    // and 0.75 lie at -50 and 50, so pivot 0 refers to -50 and pivot 1 to 50.
    return {Lerp(low.x, high.x, m_Pivot.x), Lerp(low.y, high.y, m_Pivot.y)};
}

bool RectTransform::MovedOutside() const
{
    // Before the first write there is nothing to compare with, so the transform's position does
    // not count as a move.
    if (!m_HasWritten)
        return false;
    const Vec3 local = GetTransform().LocalPosition();
    return local.x != m_WrittenLocal.x || local.y != m_WrittenLocal.y;
}

void RectTransform::AdoptOutsideMove(const Rect& parentRect)
{
    if (MovedOutside())
        m_AnchoredPosition = GetTransform().LocalPosition().XY() - AnchorReference(parentRect);
}

void RectTransform::WriteLocalPosition(const Rect& parentRect)
{
    const Vec2 position = AnchorReference(parentRect) + m_AnchoredPosition;
    const Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({position.x, position.y, local.z});
    m_WrittenLocal = position;
    m_HasWritten = true;
}

Rect RectTransform::Refresh(const Rect& parentRect)
{
    AdoptOutsideMove(parentRect);
    WriteLocalPosition(parentRect);
    return RectIn(parentRect);
}

Rect RectTransform::RectIn(const Rect& parentRect) const
{
    // With a parent 200 wide, anchors 0.25 and 0.75 and a delta of 20, the width is 200 * 0.5 + 20
    // = 120; a centred pivot then puts x at -60.
    const Vec2 size = Vec2{parentRect.width, parentRect.height} * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-size.x * m_Pivot.x, -size.y * m_Pivot.y, size.x, size.y};
}

Rect RectTransform::GetRect() const
{
    return RectIn(ParentRect());
}

Vec2 RectTransform::GetAnchoredPosition() const
{
    // A const getter cannot adopt the move, so it reports the position that adopting would store.
    if (MovedOutside())
        return GetTransform().LocalPosition().XY() - AnchorReference(ParentRect());
    return m_AnchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position)
{
    m_AnchoredPosition = position;
    // No move is adopted here, since the new position replaces it anyway.
    WriteLocalPosition(ParentRect());
}

void RectTransform::SetAnchorMin(Vec2 anchor)
{
    const Rect parent = ParentRect();
    AdoptOutsideMove(parent);
    m_AnchorMin = anchor;
    WriteLocalPosition(parent);
}

void RectTransform::SetAnchorMax(Vec2 anchor)
{
    const Rect parent = ParentRect();
    AdoptOutsideMove(parent);
    m_AnchorMax = anchor;
    WriteLocalPosition(parent);
}

void RectTransform::SetPivot(Vec2 pivot)
{
    const Rect parent = ParentRect();
    AdoptOutsideMove(parent);
    m_Pivot = pivot;
    WriteLocalPosition(parent);
}

void RectTransform::SetSizeDelta(Vec2 size)
{
    // The size plays no part in the anchor reference, so the own position needs no rewrite.
    // Children keep their transform positions until they are refreshed.
    m_SizeDelta = size;
}

Vec2 RectTransform::GetOffsetMin() const
{
    return GetAnchoredPosition() - m_SizeDelta * m_Pivot;
}

Vec2 RectTransform::GetOffsetMax() const
{
    return GetAnchoredPosition() + m_SizeDelta * (Vec2{1, 1} - m_Pivot);
}

void RectTransform::SetOffsetMin(Vec2 offset)
{
    const Rect parent = ParentRect();
    AdoptOutsideMove(parent);
    // Moves the lower-left corner and keeps the upper-right one. With size 100, position 0 and a
    // centred pivot, setting -30 gives a change of 20, size 80 and position 10, so the corners are
    // at -30 and 50.
    const Vec2 change = offset - (m_AnchoredPosition - m_SizeDelta * m_Pivot);
    m_SizeDelta = m_SizeDelta - change;
    m_AnchoredPosition = m_AnchoredPosition + change * (Vec2{1, 1} - m_Pivot);
    WriteLocalPosition(parent);
}

void RectTransform::SetOffsetMax(Vec2 offset)
{
    const Rect parent = ParentRect();
    AdoptOutsideMove(parent);
    // The mirror case keeps the lower-left corner, so the position moves by the pivot's share of
    // the growth.
    const Vec2 change = offset - (m_AnchoredPosition + m_SizeDelta * (Vec2{1, 1} - m_Pivot));
    m_SizeDelta = m_SizeDelta + change;
    m_AnchoredPosition = m_AnchoredPosition + change * m_Pivot;
    WriteLocalPosition(parent);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const Rect parent = ParentRect();
    if (axis == Axis::Horizontal)
        m_SizeDelta.x = size - parent.width * (m_AnchorMax.x - m_AnchorMin.x);
    else
        m_SizeDelta.y = size - parent.height * (m_AnchorMax.y - m_AnchorMin.y);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const
{
    const Rect rect = GetRect();
    const Affine toWorld = GetTransform().LocalToWorld();
    return {toWorld.Apply({rect.x, rect.y}), toWorld.Apply({rect.x, rect.YMax()}), toWorld.Apply({rect.XMax(), rect.YMax()}),
            toWorld.Apply({rect.XMax(), rect.y})};
}

void RectTransform::PlaceByLayout(Vec2 anchoredPosition, Vec2 size)
{
    // The walk refreshes this rectangle right after its parent's layout has
    // run, so only the values change here; the old transform position is
    // taken as written so that it is not read back as a move.
    m_AnchorMin = {0, 1};
    // Equal anchors span nothing, which makes the size delta the full size.
    m_AnchorMax = {0, 1};
    m_AnchoredPosition = anchoredPosition;
    m_SizeDelta = size;
    m_WrittenLocal = GetTransform().LocalPosition().XY();
    m_HasWritten = true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec2& local)
{
    // A canvas that follows its camera may lag a camera that moved this frame.
    if (Canvas* canvas = Canvas::RootOf(rect.GetObject()))
        canvas->RefreshPlacement();
    const Affine toWorld = rect.GetTransform().LocalToWorld();
    const float planeZ = toWorld.tz;
    Vec3 world{screenPoint.x, screenPoint.y, planeZ};
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        if (ray.direction.z == 0)
            return false;
        // Finds how far along the ray z reaches the plane: from z -10 with direction z 0.5, plane
        // 0 is reached at 20.
        world = ray.PointAt((planeZ - ray.origin.z) / ray.direction.z);
    }
    local = toWorld.Inverse().Apply(world).XY();
    return true;
}

} // namespace Engine
