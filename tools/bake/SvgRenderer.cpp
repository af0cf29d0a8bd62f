#include "SvgRenderer.h"

#include "BakeError.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Bake
{
namespace
{
struct CairoDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;

CairoContext ContextFor(const Image& image)
{
    return CairoContext(cairo_create(image.Surface()));
}
} // namespace

SvgRenderer::SvgRenderer(const Drawing& drawing) : m_Drawing(drawing)
{
    GFile* base = g_file_new_for_path(drawing.File().c_str());
    GInputStream* stream = g_memory_input_stream_new_from_data(drawing.Text().data(),
                                                               static_cast<gssize>(drawing.Text().size()), nullptr);
    GError* error = nullptr;
    m_Handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(stream);
    g_object_unref(base);
    if (m_Handle == nullptr) {
        Fail("is not an SVG drawing librsvg can read", error);
    }
}

SvgRenderer::~SvgRenderer()
{
    if (m_Handle != nullptr) {
        g_object_unref(m_Handle);
    }
}

void SvgRenderer::Fail(const std::string& what, GError* error) const
{
    std::string message = m_Drawing.FileName() + ": " + what;
    if (error != nullptr) {
        message += std::string(": ") + error->message;
        g_error_free(error);
    }
    throw BakeError(message);
}

Sprite SvgRenderer::RenderElement(const std::string& id)
{
    const std::string selector = "#" + id;
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(m_Drawing.BoardWidthPixels()),
                                 static_cast<double>(m_Drawing.BoardHeightPixels())};
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(m_Handle, selector.c_str(), &viewport, &ink, &logical, &error)) {
        Fail("cannot measure element \"" + id + "\"", error);
    }
    // The ink box is loose (rotated groups, blur margins): render it with a
    // pixel of margin, clipped to the board, then trim by alpha.
    const int boardWidth = m_Drawing.BoardWidthPixels();
    const int boardHeight = m_Drawing.BoardHeightPixels();
    if (ink.width <= 0.0 || ink.height <= 0.0) {
        return {};
    }
    PixelBox area{std::max(0, static_cast<int>(std::floor(ink.x)) - 1),
                  std::max(0, static_cast<int>(std::floor(ink.y)) - 1), 0, 0};
    area.m_Width = std::min(boardWidth, static_cast<int>(std::ceil(ink.x + ink.width)) + 1) - area.m_Left;
    area.m_Height = std::min(boardHeight, static_cast<int>(std::ceil(ink.y + ink.height)) + 1) - area.m_Top;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (area.Empty()) {
            return {};
        }
        Image image(area.m_Width, area.m_Height);
        {
            CairoContext cr = ContextFor(image);
            cairo_translate(cr.get(), -area.m_Left, -area.m_Top);
            if (!rsvg_handle_render_layer(m_Handle, cr.get(), selector.c_str(), &viewport, &error)) {
                Fail("cannot render element \"" + id + "\"", error);
            }
        }
        cairo_surface_flush(image.Surface());
        const PixelBox trimmed = image.InkBox();
        if (trimmed.Empty()) {
            return {};
        }
        // Ink on the margin means the measured box was too small: measure
        // by rendering the whole board instead.
        const bool clipped = (trimmed.m_Left == 0 && area.m_Left > 0) || (trimmed.m_Top == 0 && area.m_Top > 0) ||
                             (trimmed.m_Left + trimmed.m_Width == area.m_Width &&
                              area.m_Left + area.m_Width < boardWidth) ||
                             (trimmed.m_Top + trimmed.m_Height == area.m_Height &&
                              area.m_Top + area.m_Height < boardHeight);
        if (!clipped || attempt == 1) {
            Sprite sprite;
            sprite.m_Image = image.Cropped(trimmed);
            sprite.m_Box = {area.m_Left + trimmed.m_Left, area.m_Top + trimmed.m_Top, trimmed.m_Width,
                            trimmed.m_Height};
            return sprite;
        }
        area = {0, 0, boardWidth, boardHeight};
    }
    return {};
}

Sprite SvgRenderer::RenderBoard()
{
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(m_Drawing.BoardWidthPixels()),
                                 static_cast<double>(m_Drawing.BoardHeightPixels())};
    Sprite sprite;
    sprite.m_Image = Image(m_Drawing.BoardWidthPixels(), m_Drawing.BoardHeightPixels());
    sprite.m_Box = {0, 0, m_Drawing.BoardWidthPixels(), m_Drawing.BoardHeightPixels()};
    {
        CairoContext cr = ContextFor(sprite.m_Image);
        GError* error = nullptr;
        if (!rsvg_handle_render_document(m_Handle, cr.get(), &viewport, &error)) {
            Fail("cannot render the drawing", error);
        }
    }
    cairo_surface_flush(sprite.m_Image.Surface());
    return sprite;
}

Sprite SvgRenderer::RenderLineDrawing(const LineStyle& style)
{
    // Every shape is filled white and stroked black so that later shapes
    // cover the lines of earlier ones; the darkness left is the line's ink.
    const std::string css = "* { fill: #ffffff !important; fill-opacity: 1 !important; stroke: #000000 !important; "
                            "stroke-opacity: 1 !important; stroke-width: " +
                            std::to_string(style.m_WidthPixels) +
                            "px !important; stroke-dasharray: none !important; stroke-linejoin: round !important; "
                            "stroke-linecap: round !important; opacity: 1 !important; filter: none !important; "
                            "mask: none !important; vector-effect: non-scaling-stroke !important; }\n"
                            "[fill=\"none\"], [style*=\"fill:none\"], [style*=\"fill: none\"] "
                            "{ fill: none !important; }\n"
                            "#background, .shade { display: none !important; }\n";
    GError* error = nullptr;
    if (!rsvg_handle_set_stylesheet(m_Handle, reinterpret_cast<const guint8*>(css.data()), css.size(), &error)) {
        Fail("cannot restyle the drawing for its line drawing", error);
    }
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
            const int ink = std::clamp(static_cast<int>(pixel >> 24) - lightness, 0, 255);
            row[x] = (static_cast<std::uint32_t>(ink) << 24) | (static_cast<std::uint32_t>(red * ink / 255) << 16) |
                     (static_cast<std::uint32_t>(green * ink / 255) << 8) | static_cast<std::uint32_t>(blue * ink / 255);
        }
    }
    cairo_surface_mark_dirty(sprite.m_Image.Surface());
    return sprite;
}
} // namespace Bake
