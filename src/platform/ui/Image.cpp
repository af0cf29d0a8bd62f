/*
 * Turns a rectangle and an optional sprite into quads for the render device. Draw settles the
 * colour, leaves early when nothing would show, and either hands over to DrawSliced or emits one
 * quad whose rectangle, source and tile depend on the type. DrawSliced cuts the rectangle and the
 * sprite with the same helper, so each of the nine target parts has a matching source part.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

/// The largest rectangle of the sprite's aspect centred in a rectangle.
Rect FitAspect(const Rect& rect, const Rect& source)
{
    // An empty source has no aspect, and the divisions below would be by zero.
    if (source.width <= 0 || source.height <= 0)
        return rect;
    // The tighter side decides: a 50 by 50 source in 200 by 100 gets min(4, 2) = 2, so 100 by 100
    // with 50 left free on either side.
    const float scale = std::min(rect.width / source.width, rect.height / source.height);
    const float width = source.width * scale;
    const float height = source.height * scale;
    return {rect.x + (rect.width - width) / 2, rect.y + (rect.height - height) / 2, width, height};
}

/// Cuts of a span at its start and end sides: the sides keep their length
/// unless together they exceed the span, then they shrink in proportion.
std::array<float, 4> Cuts(float start, float length, float startSide, float endSide)
{
    const float sides = startSide + endSide;
    // Sides of 80 and 120 in a span of 100 scale by 0.5 to 40 and 60; the two inner cuts then meet
    // at 40 and the middle is empty.
    const float scale = sides > length && sides > 0 ? length / sides : 1.0f;
    return {start, start + startSide * scale, start + length - endSide * scale, start + length};
}

} // namespace

void Image::Draw(const GraphicDrawArgs& args)
{
    const Color color = DrawColor(args.groupAlpha);
    // Leaving on a zero width or height also protects the tile computation below, which divides by
    // both.
    if (color.a <= 0 || args.rect.width == 0 || args.rect.height == 0)
        return;
    // A sprite without a texture is treated as no sprite, giving a plain coloured quad.
    const Sprite* sprite = m_Sprite && m_Sprite->texture ? m_Sprite.get() : nullptr;
    if (sprite && m_Type == Type::Sliced && !sprite->border.IsEmpty()) {
        DrawSliced(args, color);
        return;
    }
    Rect local = args.rect;
    if (sprite && m_Type == Type::Simple && m_PreserveAspect)
        local = FitAspect(local, sprite->rect);
    DrawQuad quad = QuadFor(args.toScreen, local);
    quad.color = color;
    if (sprite) {
        quad.texture = sprite->texture.get();
        quad.source = sprite->rect;
        if (m_Type == Type::Tiled && sprite->pixelsPerUnit > 0) {
            // One tile is the sprite at its own size, mapped to the screen as the rectangle is.
            const float tileWidth = sprite->rect.width / sprite->pixelsPerUnit;
            const float tileHeight = sprite->rect.height / sprite->pixelsPerUnit;
            // A rectangle 300 units wide drawn as 600 pixels doubles a 50-unit tile to 100 pixels.
            // The absolute values keep the tile positive if the quad's size is negative.
            quad.tile = {std::abs(quad.size.x) * tileWidth / local.width, std::abs(quad.size.y) * tileHeight / local.height};
        }
    }
    args.device.Draw(quad);
}

void Image::DrawSliced(const GraphicDrawArgs& args, Color color) const
{
    // Draw calls this only after checking that the sprite and its texture exist.
    const Sprite& sprite = *m_Sprite;
    const SpriteBorder& border = sprite.border;
    // Border widths are in sprite pixels; without a usable density one pixel counts as one canvas
    // unit.
    const float unitsPerPixel = sprite.pixelsPerUnit > 0 ? 1.0f / sprite.pixelsPerUnit : 1.0f;
    const Rect& rect = args.rect;
    const Rect& source = sprite.rect;
    const std::array<float, 4> xs = Cuts(rect.x, rect.width, border.left * unitsPerPixel, border.right * unitsPerPixel);
    // Bottom comes first here and in sourceYs, so row 0 is the lowest in both.
    const std::array<float, 4> ys = Cuts(rect.y, rect.height, border.bottom * unitsPerPixel, border.top * unitsPerPixel);
    const std::array<float, 4> sourceXs = Cuts(source.x, source.width, border.left, border.right);
    const std::array<float, 4> sourceYs = Cuts(source.y, source.height, border.bottom, border.top);
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column) {
            const Rect local{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            const Rect part{sourceXs[column], sourceYs[row], sourceXs[column + 1] - sourceXs[column], sourceYs[row + 1] - sourceYs[row]};
            // A border side of zero, or sides shrunk until they meet, leaves empty parts that need
            // no quad.
            if (local.width <= 0 || local.height <= 0 || part.width <= 0 || part.height <= 0)
                continue;
            DrawQuad quad = QuadFor(args.toScreen, local);
            quad.color = color;
            quad.texture = sprite.texture.get();
            quad.source = part;
            args.device.Draw(quad);
        }
}

} // namespace Engine
