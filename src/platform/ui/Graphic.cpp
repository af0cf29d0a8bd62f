#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

void Graphic::Awake()
{
    RectTransform::Of(GetObject());
}

Color Graphic::DrawColor(float groupAlpha) const
{
    return {m_Color.r * m_Tint.r, m_Color.g * m_Tint.g, m_Color.b * m_Tint.b, m_Color.a * m_Tint.a * groupAlpha};
}

DrawQuad Graphic::QuadFor(const Affine& toScreen, const Rect& local)
{
    // A mirrored map (negative determinant) puts the mirror on y, which with
    // the turn reads the same as a mirror on x.
    const float scaleX = std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b);
    const float determinant = toScreen.a * toScreen.d - toScreen.b * toScreen.c;
    const float scaleY = scaleX > 0 ? determinant / scaleX : 0;
    DrawQuad quad;
    quad.center = toScreen.Apply(local.Center()).XY();
    quad.size = {local.width * scaleX, local.height * scaleY};
    quad.rotationDegrees = scaleX > 0 ? std::atan2(toScreen.b, toScreen.a) / DEG_TO_RAD : 0;
    return quad;
}

} // namespace Engine
