#pragma once
/// Where an object sits relative to its parent: local position, rotation and
/// scale, with conversions to and from world space.

#include "platform/engine/Math.h"

namespace Engine {

class Object;

/// The transform of one object; lives inside its object and reads its parents.
class Transform {
public:
    explicit Transform(Object& owner) : m_Owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform belongs to.
    Object& GetObject() const { return m_Owner; }

    /// Position relative to the parent.
    Vec3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 position) { m_LocalPosition = position; }
    /// Euler angles in degrees; drawing and ray casts use the z angle only.
    Vec3 LocalEulerAngles() const { return m_LocalEuler; }
    void SetLocalEulerAngles(Vec3 degrees) { m_LocalEuler = degrees; }
    /// Scale relative to the parent.
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 scale) { m_LocalScale = scale; }

    /// Position in world space.
    Vec3 Position() const;
    void SetPosition(Vec3 worldPosition);
    /// Rotation about the view axis in world space, degrees.
    float WorldRotationZ() const;
    /// Scale in world space, assuming parents rotate only about the view axis.
    Vec3 LossyScale() const;

    /// The map from this object's local space to its parent's space.
    Affine LocalToParent() const { return Affine::FromTRS(m_LocalPosition, m_LocalEuler.z, m_LocalScale); }
    /// The map from this object's local space to world space.
    Affine LocalToWorld() const;
    /// Local point to world point and back.
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }

private:
    Object& m_Owner;
    Vec3 m_LocalPosition;
    Vec3 m_LocalEuler;
    Vec3 m_LocalScale{1, 1, 1};
};

} // namespace Engine
