#include "platform/engine/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"

namespace Engine {

std::optional<DrawQuad> SpriteRenderer::MakeQuad(const CameraView& view) const
{
    if (!m_Sprite || !m_Sprite->texture || m_Color.a <= 0)
        return std::nullopt;
    const float dissolve = m_Material.HasFloat(Material::DISSOLVE_PROPERTY)
        ? std::clamp(m_Material.GetFloat(Material::DISSOLVE_PROPERTY), 0.0f, 1.0f)
        : 1.0f;
    if (dissolve <= 0)
        return std::nullopt;

    const Vec2 size = m_Sprite->SizeInUnits();
    const Vec2 pivotToCenter{(0.5f - m_Sprite->pivot.x) * size.x, (0.5f - m_Sprite->pivot.y) * size.y};
    const Affine toScreen = view.worldToScreen * GetTransform().LocalToWorld();

    // One walk up the hierarchy gives turn and scale too. A mirrored map
    // (negative determinant) puts the mirror on y, which with the turn
    // reads the same as a mirror on x.
    const float scaleX = std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b);
    const float determinant = toScreen.a * toScreen.d - toScreen.b * toScreen.c;
    const float scaleY = scaleX > 0 ? determinant / scaleX : 0;

    DrawQuad quad;
    quad.texture = m_Sprite->texture.get();
    quad.source = m_Sprite->rect;
    quad.center = toScreen.Apply(pivotToCenter).XY();
    quad.size = {size.x * scaleX, size.y * scaleY};
    quad.rotationDegrees = scaleX > 0 ? std::atan2(toScreen.b, toScreen.a) / DEG_TO_RAD : 0;
    quad.color = m_Color;
    quad.dissolve = dissolve;
    return quad;
}

void SpriteRenderer::DrawWorld(const CameraView& view, RenderDevice& device)
{
    if (std::optional<DrawQuad> quad = MakeQuad(view))
        device.Draw(*quad);
}

} // namespace Engine
