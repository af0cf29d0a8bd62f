/*
 * Works out how many screen pixels a canvas unit covers, which camera a canvas is seen through,
 * and where a root screen-space canvas sits. RefreshPlacement brings these together: it builds the
 * wanted world placement from the device's screen size, converts it to the parent's space and
 * writes it to the rectangle and transform. The setters here call it at once, so a new mode or
 * camera takes effect without waiting for the next pass.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Engine {

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const
{
    if (mode == Mode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.0f;
    // Blending logarithms makes doubling and halving cancel out. A 1440x1280 screen against
    // 720x1280 gives 1 and 0; a match of 0.5 blends them to 0.5, a factor of about 1.41.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

void Canvas::Awake()
{
    // The rectangle must exist before RefreshPlacement writes to it.
    RectTransform::Of(GetObject());
    UiSystem::Of(GetRuntime()).Register(*this);
    RefreshPlacement();
}

void Canvas::SetRenderMode(RenderMode mode)
{
    m_RenderMode = mode;
    RefreshPlacement();
}

void Canvas::SetWorldCamera(Camera* camera)
{
    m_WorldCamera = camera;
    RefreshPlacement();
}

bool Canvas::IsRootCanvas() const
{
    for (const Object* node = GetObject().Parent(); node; node = node->Parent())
        if (node->GetComponent<Canvas>())
            return false;
    return true;
}

Canvas* Canvas::RootOf(const Object& object)
{
    Canvas* root = nullptr;
    // Does not stop at the first canvas found: the last one met on the way up is the outermost.
    for (const Object* node = &object; node; node = node->Parent())
        if (Canvas* canvas = node->GetComponent<Canvas>())
            root = canvas;
    return root;
}

float Canvas::ScaleFactor() const
{
    if (!GetObject().IsLive())
        return 1;
    const DeviceInfo& device = GetRuntime().Device();
    return m_Scaler.ScaleFactorFor({static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)});
}

Camera* Canvas::EventCamera() const
{
    switch (m_RenderMode) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return m_WorldCamera.Get();
    case RenderMode::WorldSpace:
        return m_WorldCamera ? m_WorldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

Camera* Canvas::WorldPassCamera() const
{
    // A screen-space canvas whose camera is unset also ends up with nullptr, through EventCamera,
    // and so keeps the interface order.
    if (!m_WorldSortingOrder || m_RenderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    return EventCamera();
}

bool Canvas::IsDrawable() const
{
    if (m_RenderMode == RenderMode::ScreenSpaceOverlay)
        return true;
    Camera* camera = EventCamera();
    // Only an unset camera falls back to overlay; one that is set but switched off hides the
    // canvas through the test below.
    if (m_RenderMode == RenderMode::ScreenSpaceCamera && !m_WorldCamera)
        return true;
    return camera && camera->IsActiveAndEnabled();
}

void Canvas::RefreshPlacement()
{
    // World-space and nested canvases keep the placement they have.
    if (m_RenderMode == RenderMode::WorldSpace || !GetObject().IsLive() || !IsRootCanvas())
        return;
    const DeviceInfo& device = GetRuntime().Device();
    const Vec2 screen{static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
    const float scale = ScaleFactor();

    // Where the canvas must sit in the world: in screen pixels, or filling the
    // camera's view at the plane distance.
    Affine placement = Affine::FromTRS({screen.x / 2, screen.y / 2, 0}, 0, {scale, scale, 1});
    if (Camera* camera = m_RenderMode == RenderMode::ScreenSpaceCamera ? m_WorldCamera.Get() : nullptr) {
        // With 100 pixels per unit and a scale of 2, a canvas unit spans 0.02 world units, so a
        // 1440 pixel wide screen is 720 units, or 14.4 world units, across.
        const float worldPerPixel = 1.0f / camera->PixelsPerUnit();
        const Vec3 position = camera->GetTransform().Position() + Vec3{0, 0, m_PlaneDistance};
        placement = Affine::FromTRS(position, camera->GetTransform().WorldRotationZ(), {scale * worldPerPixel, scale * worldPerPixel, 1});
    }
    const Object* parent = GetObject().Parent();
    // Undoes the parent's own transform, so the canvas lands on the placement wherever the parent
    // is.
    const Affine local = parent ? parent->GetTransform().LocalToWorld().Inverse() * placement : placement;

    RectTransform& rect = RectTransform::Of(GetObject());
    // With both anchors on one point the size delta is the whole size, whatever the parent's
    // rectangle.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({screen.x / scale, screen.y / scale});
    Transform& transform = GetTransform();
    transform.SetLocalEulerAngles({0, 0, std::atan2(local.b, local.a) / DEG_TO_RAD});
    // (a, b) is the image of the local x axis and (c, d) that of y; their lengths are the scales.
    const float scaleX = std::sqrt(local.a * local.a + local.b * local.b);
    const float scaleY = std::sqrt(local.c * local.c + local.d * local.d);
    transform.SetLocalScale({scaleX, scaleY, local.zScale});
    // Set last: the rectangle reads this move back as its anchored position.
    transform.SetLocalPosition({local.tx, local.ty, local.tz});
}

} // namespace Engine
