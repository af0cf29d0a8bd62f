/*
 * Scrolls a content rectangle inside a view by dragging, inertia and a spring at the edges.
 * ComputeBounds measures both rectangles in the view's space, and CalculateOffset turns them into
 * the correction that closes a gap at an edge. OnDrag applies that correction to pointer moves,
 * and Update applies it to the motion that follows. Anchored positions are in the units of the
 * content's parent, so vectors cross between the two spaces through Between. During a drag Update
 * measures the velocity, and after OnEndDrag it uses it up.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

namespace {

/// Ignore offsets smaller than this: the spring-back approaches its target
/// without ever meeting it exactly.
constexpr float EDGE_EPSILON = 0.001f;
/// Speeds below this many units per second count as stopped.
constexpr float REST_SPEED = 1.0f;

float& AxisOf(Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

float AxisOf(const Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

/// How far content pulled `overStretching` past an edge shows beyond it:
/// always less than the pull, approaching the view's size for long pulls.
float RubberDelta(float overStretching, float viewSize)
{
    // Without a size there is nothing to stretch against, and the division below would fail.
    if (viewSize <= 0)
        return 0;
    // The sign of the pull is kept. A pull of 100 in a view of 100 shows (1 - 1 / 1.55) * 100,
    // about 35.5.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

/// A critically damped spring from current towards target (velocity updated in place).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // Keeps a smoothing time of zero from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side. It then stops there with
    // zero velocity instead of swinging back. The division needs a positive step, which Update
    // ensures.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

/// Maps vectors from one object's space into another's.
Affine Between(const Object& from, const Object* to)
{
    const Affine fromWorld = from.GetTransform().LocalToWorld();
    // A null target means world space, which serves content whose object has no parent.
    return to ? to->GetTransform().LocalToWorld().Inverse() * fromWorld : fromWorld;
}

} // namespace

RectTransform& ScrollRect::ViewRect() const
{
    if (RectTransform* viewport = m_Viewport.Get())
        return *viewport;
    return RectTransform::Of(GetObject());
}

bool ScrollRect::ComputeBounds(Bounds& bounds) const
{
    const RectTransform* content = m_Content.Get();
    if (!content)
        return false;
    const RectTransform& view = ViewRect();
    const Rect viewRect = view.GetRect();
    bounds.viewMin = {viewRect.x, viewRect.y};
    bounds.viewMax = {viewRect.XMax(), viewRect.YMax()};

    const Affine contentToView = Between(content->GetObject(), &view.GetObject());
    const Rect contentRect = content->GetRect();
    const Vec2 corners[4] = {{contentRect.x, contentRect.y}, {contentRect.x, contentRect.YMax()}, {contentRect.XMax(), contentRect.YMax()},
                             {contentRect.XMax(), contentRect.y}};
    // Starting from a real corner keeps the origin out of the bounds. All four corners are needed,
    // because a rotation or negative scale can change which of them is the lowest.
    bounds.contentMin = bounds.contentMax = contentToView.Apply(corners[0]).XY();
    for (const Vec2& corner : corners) {
        const Vec2 p = contentToView.Apply(corner).XY();
        bounds.contentMin = {std::min(bounds.contentMin.x, p.x), std::min(bounds.contentMin.y, p.y)};
        bounds.contentMax = {std::max(bounds.contentMax.x, p.x), std::max(bounds.contentMax.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, grown around its
    // pivot, so that it rests where its pivot puts it.
    const Vec2 pivot = content->GetPivot();
    for (int axis = 0; axis < 2; ++axis) {
        // For a view from 0 to 100 and content from 40 to 100 with pivot 1, the excess is 40: the
        // lower bound drops to 0 and the upper one stays, so the content rests at the top.
        const float excess = (AxisOf(bounds.viewMax, axis) - AxisOf(bounds.viewMin, axis))
            - (AxisOf(bounds.contentMax, axis) - AxisOf(bounds.contentMin, axis));
        if (excess > 0) {
            AxisOf(bounds.contentMin, axis) -= excess * AxisOf(pivot, axis);
            AxisOf(bounds.contentMax, axis) += excess * (1 - AxisOf(pivot, axis));
        }
    }
    return true;
}

// The delta is a move in view space that has not been made yet, and the result is what must be
// added to it. With a view from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap on
// the left and gives -20. An axis that does not scroll gets no correction.
Vec2 ScrollRect::CalculateOffset(const Bounds& bounds, Vec2 delta) const
{
    Vec2 offset;
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    if (m_Horizontal) {
        // The left edge wins when content is narrower than the view.
        const float toLeft = bounds.viewMin.x - (bounds.contentMin.x + delta.x);
        const float toRight = bounds.viewMax.x - (bounds.contentMax.x + delta.x);
        if (toLeft < -EDGE_EPSILON)
            offset.x = toLeft;
        else if (toRight > EDGE_EPSILON)
            offset.x = toRight;
    }
    if (m_Vertical) {
        // The top edge wins when content is lower than the view.
        const float toTop = bounds.viewMax.y - (bounds.contentMax.y + delta.y);
        const float toBottom = bounds.viewMin.y - (bounds.contentMin.y + delta.y);
        if (toTop > EDGE_EPSILON)
            offset.y = toTop;
        else if (toBottom < -EDGE_EPSILON)
            offset.y = toBottom;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const
{
    Bounds bounds;
    if (!ComputeBounds(bounds))
        return 0;
    const float contentSize = AxisOf(bounds.contentMax, axis) - AxisOf(bounds.contentMin, axis);
    const float viewSize = AxisOf(bounds.viewMax, axis) - AxisOf(bounds.viewMin, axis);
    const float hidden = contentSize - viewSize;
    // With nothing hidden the ratio below would divide by almost zero, so the answer is one end or
    // the other.
    if (hidden <= EDGE_EPSILON)
        return AxisOf(bounds.viewMin, axis) > AxisOf(bounds.contentMin, axis) ? 1.0f : 0.0f;
    // Zero means the lower or left edges meet, one the upper or right edges. A view from 0 to 100
    // over content from -50 to 250 hides 200 and gives 50 / 200 = 0.25.
    return (AxisOf(bounds.viewMin, axis) - AxisOf(bounds.contentMin, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    RectTransform* content = m_Content.Get();
    Bounds bounds;
    // A position computed from an empty list (0 / 0) must not move the content to nowhere.
    if (!content || std::isnan(value) || !ComputeBounds(bounds))
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    const float hidden = (AxisOf(bounds.contentMax, axis) - AxisOf(bounds.contentMin, axis)) - (AxisOf(bounds.viewMax, axis) - AxisOf(bounds.viewMin, axis));
    // Inverts NormalizedPosition: with 200 hidden and the view starting at 0, value 1 puts the
    // content's lower edge at -200.
    const float wantedMin = AxisOf(bounds.viewMin, axis) - value * hidden;
    Vec2 shift;
    AxisOf(shift, axis) = wantedMin - AxisOf(bounds.contentMin, axis);
    const Vec2 shiftInParent = Between(ViewRect().GetObject(), content->GetObject().Parent()).ApplyVector(shift).XY();
    // Written directly, not through SetContentAnchoredPosition, so it also works on an axis closed
    // to dragging.
    content->SetAnchoredPosition(content->GetAnchoredPosition() + shiftInParent);
    // Leftover speed would carry the content away from the place just set.
    AxisOf(m_Velocity, axis) = 0;
}

// The content must exist; both callers check it first. Axes closed to scrolling keep their current
// value.
void ScrollRect::SetContentAnchoredPosition(Vec2 position)
{
    RectTransform* content = m_Content.Get();
    const Vec2 current = content->GetAnchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    if (position != current)
        content->SetAnchoredPosition(position);
}

void ScrollRect::Update()
{
    RectTransform* content = m_Content.Get();
    const float deltaTime = GetRuntime().GetTime().UnscaledDeltaTime();
    Bounds bounds;
    // A step of zero must stop here, since the speed measurement below divides by it.
    if (!content || deltaTime <= 0 || !ComputeBounds(bounds))
        return;
    const Affine viewToParent = Between(ViewRect().GetObject(), content->GetObject().Parent());
    const Vec2 offset = viewToParent.ApplyVector(CalculateOffset(bounds, {})).XY();

    // During a drag OnDrag alone places the content, so spring and inertia wait for the release.
    if (!m_Dragging && (offset != Vec2{} || m_Velocity != Vec2{})) {
        const Vec2 start = content->GetAnchoredPosition();
        Vec2 position = start;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = AxisOf(m_Velocity, axis);
            if (m_MovementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                const float at = AxisOf(position, axis);
                // The speed is a reference into m_Velocity, so the spring takes over the speed of
                // the release and leaves its own for the next frame.
                AxisOf(position, axis) = SmoothDamp(at, at + AxisOf(offset, axis), speed, m_Elasticity, deltaTime);
                if (std::abs(speed) < REST_SPEED)
                    speed = 0;
            } else if (m_Inertia) {
                // Raising the rate to the step's length makes the slowdown independent of the
                // frame rate: a rate of 0.1 leaves a tenth of the speed after one second, in one
                // step or in many.
                speed *= std::pow(m_DecelerationRate, deltaTime);
                if (std::abs(speed) < REST_SPEED)
                    speed = 0;
                AxisOf(position, axis) += speed * deltaTime;
            } else {
                speed = 0;
            }
        }
        if (m_MovementType == MovementType::Clamped) {
            // The bounds were measured before this move, so the move is passed along, in view
            // space, to find the gap it would open.
            const Vec2 moveInView = viewToParent.Inverse().ApplyVector(position - start).XY();
            position = position + viewToParent.ApplyVector(CalculateOffset(bounds, moveInView)).XY();
        }
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && m_Inertia) {
        const Vec2 measured = (content->GetAnchoredPosition() - m_PreviousPosition) * (1 / deltaTime);
        // Blending evens out jerky pointer input. A step of 0.02 goes a fifth of the way to the
        // measured speed; from 0.1 on the measured speed is taken whole.
        m_Velocity = Lerp(m_Velocity, measured, std::min(1.0f, deltaTime * 10));
    }
    // Recorded outside drags too, so the first frame of a drag is measured from the content's
    // latest place.
    m_PreviousPosition = content->GetAnchoredPosition();
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&)
{
    // Stops gliding content at the press. In Elastic mode content past an edge still springs back
    // until the drag begins.
    m_Velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data)
{
    RectTransform* content = m_Content.Get();
    // On failure m_Dragging is not set, so OnDrag has no half-recorded start to work from.
    if (!content || !ScreenPointToLocalPointInRectangle(ViewRect(), data.position, data.pressEventCamera, m_PointerStartLocal))
        return;
    m_ContentStartPosition = content->GetAnchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& data)
{
    RectTransform* content = m_Content.Get();
    Vec2 local;
    Bounds bounds;
    if (!m_Dragging || !content || !ScreenPointToLocalPointInRectangle(ViewRect(), data.position, data.pressEventCamera, local)
        || !ComputeBounds(bounds))
        return;
    const Affine viewToParent = Between(ViewRect().GetObject(), content->GetObject().Parent());
    // Measured from the start of the drag, not added up per event, so corrections do not pile up
    // and returning the pointer returns the content.
    Vec2 position = m_ContentStartPosition + viewToParent.ApplyVector(local - m_PointerStartLocal).XY();
    // The bounds describe the content where it is now, so the move tested against them starts from
    // the current position.
    const Vec2 moveInView = viewToParent.Inverse().ApplyVector(position - content->GetAnchoredPosition()).XY();
    const Vec2 offset = CalculateOffset(bounds, moveInView);
    Vec2 inside = offset;
    // Gives back part of the correction. Content pulled 100 past the left edge of a view 100 wide
    // has an offset of -100, reduced to about -64.5, so it shows 35.5 beyond the edge.
    if (m_MovementType == MovementType::Elastic) {
        // Past an edge the content follows the pointer only part of the way.
        if (offset.x != 0)
            inside.x -= RubberDelta(offset.x, bounds.viewMax.x - bounds.viewMin.x);
        if (offset.y != 0)
            inside.y -= RubberDelta(offset.y, bounds.viewMax.y - bounds.viewMin.y);
    }
    position = position + viewToParent.ApplyVector(inside).XY();
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&)
{
    // The velocity is kept, so that Update can go on with a glide or a spring-back.
    m_Dragging = false;
}

} // namespace Engine
