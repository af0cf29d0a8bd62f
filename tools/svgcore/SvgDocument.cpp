/*
 * Loads an SVG text into librsvg once, then renders or measures all of it or single elements as
 * often as asked. Each call passes librsvg the same viewport, so positions from one method fit
 * those of another. GLib and cairo objects sit in smart pointers, so they are released even when
 * Fail throws halfway through a method.
 */
#include "svgcore/SvgDocument.h"

#include "svgcore/ToolError.h"

#include <librsvg/rsvg.h>

#include <memory>

namespace SvgCore
{
namespace
{
// Serves both GFile and GInputStream, which are GObjects and are given up by dropping a reference.
struct GObjectDeleter
{
    void operator()(void* object) const { g_object_unref(object); }
};

struct CairoDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;

RsvgRectangle Viewport(int width, int height)
{
    return {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
}
} // namespace

SvgDocument::SvgDocument(std::string_view text, const std::filesystem::path& file, int viewportWidth,
                         int viewportHeight)
    : m_FileName(file.filename().string())
    , m_ViewportWidth(viewportWidth)
    , m_ViewportHeight(viewportHeight)
{
    // Gives librsvg the location that relative references in the text start from.
    const std::unique_ptr<GFile, GObjectDeleter> base(g_file_new_for_path(file.c_str()));
    // librsvg reads the whole stream before it returns, so the text need
    // not outlive the document.
    const std::unique_ptr<GInputStream, GObjectDeleter> stream(
        g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr));
    GError* error = nullptr;
    m_Handle = rsvg_handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    if (m_Handle == nullptr) {
        // The destructor does not run when a constructor throws, but with a null handle there is
        // nothing for it to release.
        Fail("is not an SVG drawing librsvg can read", error);
    }
}

SvgDocument::~SvgDocument()
{
    if (m_Handle != nullptr) {
        g_object_unref(m_Handle);
    }
}

void SvgDocument::Fail(const std::string& what, GError* error) const
{
    std::string message = m_FileName + ": " + what;
    if (error != nullptr) {
        // The text is copied before the error is freed; Fail takes over the error, so callers must
        // not free it. A null error just leaves the reason out.
        message += std::string(": ") + error->message;
        g_error_free(error);
    }
    throw ToolError(message);
}

Image SvgDocument::Render() const
{
    const RsvgRectangle viewport = Viewport(m_ViewportWidth, m_ViewportHeight);
    Image image(m_ViewportWidth, m_ViewportHeight);
    {
        // The inner block ends the cairo context before the surface is flushed and the image
        // handed out.
        const CairoContext cr(cairo_create(image.Surface()));
        GError* error = nullptr;
        if (!rsvg_handle_render_document(m_Handle, cr.get(), &viewport, &error)) {
            Fail("cannot render the drawing", error);
        }
    }
    // Makes what cairo drew visible to code that reads the pixels directly, such as Image::InkBox.
    cairo_surface_flush(image.Surface());
    return image;
}

InkBounds SvgDocument::MeasureElement(const std::string& id) const
{
    // librsvg picks an element by a selector with a leading hash: "eye" becomes "#eye".
    const std::string selector = "#" + id;
    const RsvgRectangle viewport = Viewport(m_ViewportWidth, m_ViewportHeight);
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(m_Handle, selector.c_str(), &viewport, &ink, &logical, &error)) {
        Fail("cannot measure element \"" + id + "\"", error);
    }
    // Only the ink box is passed on; the logical box is dropped.
    return {ink.x, ink.y, ink.width, ink.height};
}

Image SvgDocument::RenderElement(const std::string& id, const PixelBox& area) const
{
    const std::string selector = "#" + id;
    const RsvgRectangle viewport = Viewport(m_ViewportWidth, m_ViewportHeight);
    Image image(area.m_Width, area.m_Height);
    {
        const CairoContext cr(cairo_create(image.Surface()));
        // Shifts the area's corner to the image's origin: for an area at (100, 50), viewport point
        // (110, 60) lands on pixel (10, 10). The viewport itself stays whole, which keeps the
        // scale equal to that of Render.
        cairo_translate(cr.get(), -area.m_Left, -area.m_Top);
        GError* error = nullptr;
        if (!rsvg_handle_render_layer(m_Handle, cr.get(), selector.c_str(), &viewport, &error)) {
            Fail("cannot render element \"" + id + "\"", error);
        }
    }
    cairo_surface_flush(image.Surface());
    return image;
}

void SvgDocument::Restyle(const std::string& css)
{
    GError* error = nullptr;
    // The length is passed along, so the style text is not read up to a terminating zero.
    if (!rsvg_handle_set_stylesheet(m_Handle, reinterpret_cast<const guint8*>(css.data()), css.size(), &error)) {
        Fail("cannot restyle the drawing", error);
    }
}
} // namespace SvgCore
