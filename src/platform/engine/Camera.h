#pragma once
/// An orthographic camera looking along +z from its object's position, turned
/// with its object about the view axis. Converts between world space and
/// screen pixels (origin lower left) and makes rays through screen points.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

/// A ray from an origin along a direction of length 1.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    enum class ClearFlags { Nothing, SolidColor };
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    /// Half the height of the view in world units.
    float m_OrthographicSize = 5;
    /// Cameras draw in ascending depth.
    int m_Depth = 0;
    /// Bit n set: objects on layer n are drawn.
    std::uint32_t m_CullingMask = 0xffffffffu;
    ClearFlags m_ClearFlags = ClearFlags::Nothing;
    Color m_BackgroundColor{0, 0, 0, 1};

    void Awake() override;
    void OnDestroy() override;

    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* Main();
    /// Enabled cameras on active objects, in ascending depth (then creation order).
    static std::vector<Camera*> ActiveCameras();
    /// The same into a caller's list (replacing its contents), which keeps its room between calls.
    static void ActiveCameras(std::vector<Camera*>& out);

    /// Screen width over height.
    float Aspect() const;
    /// Screen pixels (z: distance in front of the camera) of a world point.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The world point at a screen position, screen.z units in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// The ray from the camera's plane through a screen point, along the view.
    Ray ScreenPointToRay(Vec2 screen) const;
    /// Pixels per world unit at the present screen height.
    float PixelsPerUnit() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (m_CullingMask >> layer) & 1u; }
};

} // namespace Engine
