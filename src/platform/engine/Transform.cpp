/*
 * Computes world values by walking from an object up through its parents on each call; nothing is
 * cached.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/Object.h"

namespace Engine {

Affine Transform::LocalToWorld() const
{
    Affine result = LocalToParent();
    // Each parent multiplies from the left, so a point passes through the child's map before the
    // parent's.
    for (const Object* parent = m_Owner.Parent(); parent; parent = parent->Parent())
        result = parent->GetTransform().LocalToParent() * result;
    return result;
}

Vec3 Transform::Position() const
{
    return LocalToWorld().Apply({});
}

void Transform::SetPosition(Vec3 worldPosition)
{
    const Object* parent = m_Owner.Parent();
    // The position is stored in the parent's space, so a world point goes through the inverse of
    // the parent's world map.
    m_LocalPosition = parent ? parent->GetTransform().InverseTransformPoint(worldPosition) : worldPosition;
}

float Transform::WorldRotationZ() const
{
    float degrees = m_LocalEuler.z;
    for (const Object* parent = m_Owner.Parent(); parent; parent = parent->Parent())
        degrees += parent->GetTransform().m_LocalEuler.z;
    // The sum is not wrapped: 270 under a parent at 180 gives 450.
    return degrees;
}

Vec3 Transform::LossyScale() const
{
    Vec3 scale = m_LocalScale;
    for (const Object* parent = m_Owner.Parent(); parent; parent = parent->Parent()) {
        const Vec3 parentScale = parent->GetTransform().m_LocalScale;
        scale = {scale.x * parentScale.x, scale.y * parentScale.y, scale.z * parentScale.z};
    }
    return scale;
}

} // namespace Engine
