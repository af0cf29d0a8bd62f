#include "platform/ui/Image.h"

namespace Engine {

void Image::Draw(const GraphicDrawArgs& args)
{
    const Color color = DrawColor(args.groupAlpha);
    if (color.a <= 0 || args.rect.width == 0 || args.rect.height == 0)
        return;
    DrawQuad quad = QuadFor(args.toScreen, args.rect);
    quad.color = color;
    if (m_Sprite && m_Sprite->texture) {
        quad.texture = m_Sprite->texture.get();
        quad.source = m_Sprite->rect;
    }
    args.device.Draw(quad);
}

} // namespace Engine
