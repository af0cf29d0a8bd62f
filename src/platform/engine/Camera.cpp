/*
 * Keeps a list of cameras for each runtime, added to by Awake and pruned by OnDestroy, and picks
 * the main camera and the drawing order from it. The conversions between world and screen run the
 * same steps in opposite order, sharing PixelsPerUnit and the camera's position and rotation.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace Engine {

namespace {
/// Live cameras of a runtime, in creation order.
struct CameraRegistry {
    std::vector<Handle<Camera>> cameras;
};

void LiveCameras(std::vector<Camera*>& result)
{
    result.clear();
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime)
        return;
    auto& registry = runtime->Service<CameraRegistry>();
    // A destroyed camera's handle reads empty before its OnDestroy runs, so empty handles are
    // dropped here before the loop dereferences them.
    std::erase_if(registry.cameras, [](const Handle<Camera>& camera) { return !camera; });
    for (const auto& camera : registry.cameras)
        if (camera->IsActiveAndEnabled())
            result.push_back(camera.Get());
}

std::vector<Camera*> LiveCameras()
{
    std::vector<Camera*> result;
    LiveCameras(result);
    return result;
}
} // namespace

void Camera::Awake()
{
    GetRuntime().Service<CameraRegistry>().cameras.emplace_back(this);
}

void Camera::OnDestroy()
{
    std::erase_if(GetRuntime().Service<CameraRegistry>().cameras, [this](const Handle<Camera>& camera) { return !camera || camera.Get() == this; });
}

Camera* Camera::Main()
{
    // With several tagged cameras the first created wins; depth plays no part.
    for (Camera* camera : LiveCameras())
        if (camera->GetObject().Tag() == MAIN_CAMERA_TAG)
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::ActiveCameras()
{
    std::vector<Camera*> cameras;
    ActiveCameras(cameras);
    return cameras;
}

void Camera::ActiveCameras(std::vector<Camera*>& out)
{
    // Depths 2, 0, 2 become 0, 2, 2, with the first 2 still ahead of the second, because only a
    // strictly greater depth is moved back.
    LiveCameras(out);
    // Insertion keeps equal depths in creation order without the buffer a
    // stable sort takes; there are few cameras.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->m_Depth > out[j]->m_Depth; --j)
            std::swap(out[j - 1], out[j]);
}

float Camera::Aspect() const
{
    const DeviceInfo& device = GetRuntime().Device();
    return device.screenHeight > 0 ? static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight) : 1.0f;
}

float Camera::PixelsPerUnit() const
{
    // A size of 5 shows 10 units from bottom to top, so a screen 1000 pixels high has 100 pixels
    // per unit.
    return m_OrthographicSize > 0 ? static_cast<float>(GetRuntime().Device().screenHeight) / (2 * m_OrthographicSize) : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const DeviceInfo& device = GetRuntime().Device();
    // The scale is fixed at 1, so scaling the camera's object does not zoom the view.
    const Affine view = Affine::FromTRS(GetTransform().Position(), GetTransform().WorldRotationZ(), {1, 1, 1}).Inverse();
    const Vec3 local = view.Apply(world);
    const float scale = PixelsPerUnit();
    // Adding half the screen puts the camera's position at the centre: at 100 pixels per unit and
    // 1000 pixels high, local y 2 lands on 700.
    return {local.x * scale + device.screenWidth / 2.0f, local.y * scale + device.screenHeight / 2.0f, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    const DeviceInfo& device = GetRuntime().Device();
    const float scale = PixelsPerUnit();
    const Vec3 local{(screen.x - device.screenWidth / 2.0f) / scale, (screen.y - device.screenHeight / 2.0f) / scale, screen.z};
    return Affine::FromTRS(GetTransform().Position(), GetTransform().WorldRotationZ(), {1, 1, 1}).Apply(local);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const
{
    // A z of 0 starts the ray in the camera's plane. The direction needs no turning, since a turn
    // about z leaves +z as it is.
    return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

} // namespace Engine
