/*
 * Turns a loaded SVG document into sprites whose boxes are in board pixels. A single element is
 * measured, rendered in a small area and trimmed, with a whole-board render as the fallback. The
 * line drawing builds on the board render: a style sheet makes the shapes white with black
 * strokes, then each pixel's darkness becomes the opacity of the line colour. That style stays on
 * the shared document, so element and board renders belong before it.
 */
#include "SvgRenderer.h"

#include <algorithm>
#include <cmath>

namespace Bake
{
SvgRenderer::SvgRenderer(const Drawing& drawing)
    : m_Document(drawing.Text(), drawing.File(), drawing.BoardWidthPixels(), drawing.BoardHeightPixels())
    , m_BoardWidthPixels(drawing.BoardWidthPixels())
    , m_BoardHeightPixels(drawing.BoardHeightPixels())
{
}

Sprite SvgRenderer::RenderElement(const std::string& id)
{
    // The ink box is loose (rotated groups, blur margins): render it with a
    // pixel of margin, clipped to the board, then trim by alpha.
    const SvgCore::InkBounds ink = m_Document.MeasureElement(id);
    if (ink.m_Width <= 0.0 || ink.m_Height <= 0.0) {
        return {};
    }
    // Ink from 10.4 with width 20.2 gives a left edge of 10 - 1 = 9 and a right edge of 31 + 1 =
    // 32, so the area is 23 wide.
    SvgCore::PixelBox area{std::max(0, static_cast<int>(std::floor(ink.m_Left)) - 1),
                           std::max(0, static_cast<int>(std::floor(ink.m_Top)) - 1), 0, 0};
    area.m_Width = std::min(m_BoardWidthPixels, static_cast<int>(std::ceil(ink.m_Left + ink.m_Width)) + 1) - area.m_Left;
    area.m_Height = std::min(m_BoardHeightPixels, static_cast<int>(std::ceil(ink.m_Top + ink.m_Height)) + 1) - area.m_Top;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (area.Empty()) {
            return {};
        }
        const SvgCore::Image image = m_Document.RenderElement(id, area);
        const SvgCore::PixelBox trimmed = image.InkBox();
        if (trimmed.Empty()) {
            return {};
        }
        // Ink on the margin means the measured box was too small: measure
        // by rendering the whole board instead.
        const bool clipped = (trimmed.m_Left == 0 && area.m_Left > 0) || (trimmed.m_Top == 0 && area.m_Top > 0) ||
                             (trimmed.m_Left + trimmed.m_Width == area.m_Width &&
                              area.m_Left + area.m_Width < m_BoardWidthPixels) ||
                             (trimmed.m_Top + trimmed.m_Height == area.m_Height &&
                              area.m_Top + area.m_Height < m_BoardHeightPixels);
        // The second pass covers the whole board, so none of its edges stops short of the board
        // and its result is final.
        if (!clipped || attempt == 1) {
            Sprite sprite;
            sprite.m_Image = image.Cropped(trimmed);
            // The trimmed box is relative to the rendered area, so the area's origin is added to
            // get board coordinates: 9 + 2 = 11.
            sprite.m_Box = {area.m_Left + trimmed.m_Left, area.m_Top + trimmed.m_Top, trimmed.m_Width,
                            trimmed.m_Height};
            return sprite;
        }
        area = {0, 0, m_BoardWidthPixels, m_BoardHeightPixels};
    }
    return {};
}

Sprite SvgRenderer::RenderBoard()
{
    Sprite sprite;
    sprite.m_Image = m_Document.Render();
    sprite.m_Box = {0, 0, m_BoardWidthPixels, m_BoardHeightPixels};
    return sprite;
}

Sprite SvgRenderer::RenderLineDrawing(const LineStyle& style)
{
    // Every shape is filled white and stroked black so that later shapes
    // cover the lines of earlier ones; the darkness left is the line's ink.
    m_Document.Restyle("* { fill: #ffffff !important; fill-opacity: 1 !important; stroke: #000000 !important; "
                       "stroke-opacity: 1 !important; stroke-width: " +
                       std::to_string(style.m_WidthPixels) +
                       "px !important; stroke-dasharray: none !important; stroke-linejoin: round !important; "
                       "stroke-linecap: round !important; opacity: 1 !important; filter: none !important; "
                       "mask: none !important; vector-effect: non-scaling-stroke !important; }\n"
                       "[fill=\"none\"], [style*=\"fill:none\"], [style*=\"fill: none\"] "
                       "{ fill: none !important; }\n"
                       "#background, .shade { display: none !important; }\n");
    Sprite sprite = RenderBoard();
    const int red = style.m_Colour.m_Red;
    const int green = style.m_Colour.m_Green;
    const int blue = style.m_Colour.m_Blue;
    for (int y = 0; y < sprite.m_Image.Height(); ++y) {
        std::uint32_t* row = sprite.m_Image.Row(y);
        for (int x = 0; x < sprite.m_Image.Width(); ++x) {
            const std::uint32_t pixel = row[x];
            // Premultiplied: alpha minus the premultiplied luminance is how
            // much dark ink covers the pixel.
            const int lightness = (299 * static_cast<int>((pixel >> 16) & 0xFF) +
                                   587 * static_cast<int>((pixel >> 8) & 0xFF) + 114 * static_cast<int>(pixel & 0xFF)) /
                                  1000;
            // Opaque white gives 255 - 255 = 0 and vanishes, opaque black gives 255, and a
            // half-covered black edge over nothing gives 128 - 0 = 128.
            const int ink = std::clamp(static_cast<int>(pixel >> 24) - lightness, 0, 255);
            // Cairo's ARGB32 pixels hold colours already multiplied by alpha: red 43 at ink 128 is
            // stored as 43 * 128 / 255 = 21.
            row[x] = (static_cast<std::uint32_t>(ink) << 24) | (static_cast<std::uint32_t>(red * ink / 255) << 16) |
                     (static_cast<std::uint32_t>(green * ink / 255) << 8) | static_cast<std::uint32_t>(blue * ink / 255);
        }
    }
    // Cairo must be told that the pixels were changed directly before it uses the surface again.
    cairo_surface_mark_dirty(sprite.m_Image.Surface());
    return sprite;
}
} // namespace Bake
