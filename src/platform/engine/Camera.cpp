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

std::vector<Camera*> LiveCameras()
{
    Runtime* runtime = Runtime::CurrentOrNull();
    std::vector<Camera*> result;
    if (!runtime)
        return result;
    auto& registry = runtime->Service<CameraRegistry>();
    std::erase_if(registry.cameras, [](const Handle<Camera>& camera) { return !camera; });
    for (const auto& camera : registry.cameras)
        if (camera->IsActiveAndEnabled())
            result.push_back(camera.Get());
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
    for (Camera* camera : LiveCameras())
        if (camera->GetObject().Tag() == MAIN_CAMERA_TAG)
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::ActiveCameras()
{
    std::vector<Camera*> cameras = LiveCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->m_Depth < b->m_Depth; });
    return cameras;
}

float Camera::Aspect() const
{
    const DeviceInfo& device = GetRuntime().Device();
    return device.screenHeight > 0 ? static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight) : 1.0f;
}

float Camera::PixelsPerUnit() const
{
    return m_OrthographicSize > 0 ? static_cast<float>(GetRuntime().Device().screenHeight) / (2 * m_OrthographicSize) : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const DeviceInfo& device = GetRuntime().Device();
    const Affine view = Affine::FromTRS(GetTransform().Position(), GetTransform().WorldRotationZ(), {1, 1, 1}).Inverse();
    const Vec3 local = view.Apply(world);
    const float scale = PixelsPerUnit();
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
    return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

} // namespace Engine
