/*
 * Paints a level's sprites onto a small image of its board, shrinking them while drawing.
 */
#include "Thumbnail.h"

#include <cmath>

namespace Bake
{
SvgCore::Image Thumbnail(const BakedLevel& level, const std::vector<const Sprite*>& sprites, double scale,
                         const Rgb* backdrop)
{
    // At least one pixel each way, however small the scale.
    SvgCore::Image cell(std::max(1, static_cast<int>(std::lround(level.m_BoardWidthPixels * scale))),
                        std::max(1, static_cast<int>(std::lround(level.m_BoardHeightPixels * scale))));
    cairo_t* cr = cairo_create(cell.Surface());
    if (backdrop != nullptr) {
        cairo_set_source_rgb(cr, backdrop->m_Red / 255.0, backdrop->m_Green / 255.0, backdrop->m_Blue / 255.0);
        cairo_paint(cr);
    }
    // From here on coordinates are board pixels: at scale 0.25 a sprite at 400 lands at 100 and
    // shrinks to a quarter.
    cairo_scale(cr, scale, scale);
    for (const Sprite* sprite : sprites) {
        cairo_set_source_surface(cr, sprite->m_Image.Surface(), sprite->m_Box.m_Left, sprite->m_Box.m_Top);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(cell.Surface());
    return cell;
}
} // namespace Bake
