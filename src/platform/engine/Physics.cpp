/*
 * Keeps a list of box colliders per runtime and finds the nearest one a ray meets. Colliders enter
 * the list in Awake and leave it in OnDestroy. Raycast takes the ray into each box's local space,
 * runs a slab test there and converts the distance back, so that boxes of different scale can be
 * compared.
 */
#include "platform/engine/Physics.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace Engine {

namespace {
/// Live colliders of a runtime.
struct ColliderRegistry {
    std::vector<Handle<BoxCollider>> colliders;
};

/// Entry distance of a ray into an axis-aligned box, if it enters within maxDistance.
bool IntersectBox(Vec3 origin, Vec3 direction, Vec3 minimum, Vec3 maximum, float maxDistance, float& distance)
{
    // The stretch of the ray still inside every slab tested so far. Starting at 0 rules out boxes
    // behind the origin.
    float near = 0;
    float far = maxDistance;
    const float origins[3] = {origin.x, origin.y, origin.z};
    const float directions[3] = {direction.x, direction.y, direction.z};
    const float lows[3] = {minimum.x, minimum.y, minimum.z};
    const float highs[3] = {maximum.x, maximum.y, maximum.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: dividing would give infinities, or NaN for an origin on
        // a face, so only the origin's place between them counts.
        if (directions[axis] == 0) {
            if (origins[axis] < lows[axis] || origins[axis] > highs[axis])
                return false;
            continue;
        }
        float t0 = (lows[axis] - origins[axis]) / directions[axis];
        float t1 = (highs[axis] - origins[axis]) / directions[axis];
        // A negative direction meets the high face first: from 5 towards -1, a slab from 1 to 2
        // gives 4 and 3.
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far)
            return false;
    }
    distance = near;
    return true;
}
} // namespace

void BoxCollider::Awake()
{
    GetRuntime().Service<ColliderRegistry>().colliders.emplace_back(this);
}

void BoxCollider::OnDestroy()
{
    std::erase_if(GetRuntime().Service<ColliderRegistry>().colliders,
                  [this](const Handle<BoxCollider>& collider) { return !collider || collider.Get() == this; });
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask)
{
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime)
        return false;
    auto& registry = runtime->Service<ColliderRegistry>();
    // The loop below dereferences handles unchecked, so dead ones must go first.
    std::erase_if(registry.colliders, [](const Handle<BoxCollider>& collider) { return !collider; });
    bool found = false;
    float best = std::numeric_limits<float>::max();
    for (const auto& handle : registry.colliders) {
        BoxCollider& collider = *handle;
        const Object& object = collider.GetObject();
        if (!collider.IsActiveAndEnabled() || !((layerMask >> object.Layer()) & 1u))
            continue;
        // Work in the box's own space, where it is axis-aligned; distances are
        // measured back in world space.
        const Affine toLocal = object.GetTransform().LocalToWorld().Inverse();
        const Vec3 localOrigin = toLocal.Apply(ray.origin);
        const Vec3 localDirection = toLocal.ApplyVector(ray.direction);
        const float localLength = localDirection.Length();
        if (localLength == 0)
            continue;
        const Vec3 unitDirection = localDirection * (1 / localLength);
        const Vec3 half = collider.m_Size * 0.5f;
        float localDistance = 0;
        // The limit is scaled into local units. For an object at scale 2 and a ray direction of
        // length 1, localLength is 0.5: a maxDistance of 10 becomes 5, and a local hit at 3 is 6
        // in the world.
        if (!IntersectBox(localOrigin, unitDirection, collider.m_Center - half, collider.m_Center + half,
                          maxDistance * localLength, localDistance))
            continue;
        const float worldDistance = localDistance / localLength;
        // Strictly less, so of two equal distances the collider registered first wins. Without a
        // hit the caller's hit stays unchanged.
        if (worldDistance < best) {
            best = worldDistance;
            hit = {ray.PointAt(worldDistance), worldDistance, &collider};
            found = true;
        }
    }
    return found;
}

} // namespace Engine
