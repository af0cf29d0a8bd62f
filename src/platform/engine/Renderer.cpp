/*
 * Builds a camera's mapping by undoing its position and turn, then scaling to pixels and shifting
 * the origin to the middle of the screen.
 */
#include "platform/engine/Renderer.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"

namespace Engine {

CameraView CameraView::Of(const Camera& camera)
{
    const DeviceInfo& device = camera.GetRuntime().Device();
    const float scale = camera.PixelsPerUnit();
    const Affine screen{scale, 0, 0, scale, device.screenWidth / 2.0f, device.screenHeight / 2.0f, 1, 0};
    const float rotation = camera.GetTransform().WorldRotationZ();
    // Unit scale keeps the camera object's own scale out of the view.
    const Affine cameraToWorld = Affine::FromTRS(camera.GetTransform().Position(), rotation, {1, 1, 1});
    return {screen * cameraToWorld.Inverse(), scale, rotation};
}

} // namespace Engine
