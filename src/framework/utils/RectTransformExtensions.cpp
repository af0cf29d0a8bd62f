/*
 * Moves one edge of a rectangle by rewriting one coordinate of an offset corner and passing the
 * other back unchanged.
 */
#include "framework/utils/RectTransformExtensions.h"

#include "platform/ui/RectTransform.h"

namespace Orvel::Utils {

void RectTransformExtensions::SetLeft(Engine::RectTransform& rt, float left)
{
    rt.SetOffsetMin({left, rt.GetOffsetMin().y});
}

void RectTransformExtensions::SetRight(Engine::RectTransform& rt, float right)
{
    // Negated because offsets grow rightwards: a right of 10 stores x = -10.
    rt.SetOffsetMax({-right, rt.GetOffsetMax().y});
}

void RectTransformExtensions::SetTop(Engine::RectTransform& rt, float top)
{
    rt.SetOffsetMax({rt.GetOffsetMax().x, -top});
}

void RectTransformExtensions::SetBottom(Engine::RectTransform& rt, float bottom)
{
    rt.SetOffsetMin({rt.GetOffsetMin().x, bottom});
}

} // namespace Orvel::Utils
