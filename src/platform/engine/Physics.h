#pragma once
/// Ray casts against the box colliders of the current runtime.

#include <cstdint>

#include "platform/engine/Camera.h"

namespace Engine {

class BoxCollider;

/// Where a ray met a collider.
struct RaycastHit {
    Vec3 point;
    float distance = 0;
    BoxCollider* collider = nullptr;
};

namespace Physics {

/// The nearest enabled collider on an active object (on a layer in layerMask)
/// that the ray meets within maxDistance; false when it meets none. A ray
/// that starts inside a box hits it at distance 0.
bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask = 0xffffffffu);

} // namespace Physics
} // namespace Engine
