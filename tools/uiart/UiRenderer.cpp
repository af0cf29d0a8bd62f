/*
 * Turns the text of a checked drawing into a bitmap: librsvg parses it, cairo paints it, and the
 * pixels are handed back only if something was painted. A failed parse, a failed render and a
 * blank result leave through one helper that throws UiArtError. Smart pointers hold the GObject
 * and cairo references, so a throw releases them as well.
 */
#include "UiRenderer.h"

#include "UiArtError.h"

#include <librsvg/rsvg.h>

#include <memory>
#include <string>

namespace UiArt
{
namespace
{
struct GObjectDeleter
{
    void operator()(void* object) const { g_object_unref(object); }
};
using HandlePointer = std::unique_ptr<RsvgHandle, GObjectDeleter>;

struct CairoDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Takes over the GError: its message is copied before the error is freed. Null is allowed when
// there is no library error to quote.
[[noreturn]] void Fail(const UiDrawing& drawing, const std::string& what, GError* error)
{
    std::string message = drawing.m_FileName + ": " + what;
    if (error != nullptr) {
        message += std::string(": ") + error->message;
        g_error_free(error);
    }
    throw UiArtError(message);
}

HandlePointer Load(const UiDrawing& drawing)
{
    std::unique_ptr<GFile, GObjectDeleter> base(g_file_new_for_path(drawing.m_File.c_str()));
    // The stream reads m_RenderText in place without copying it, so the drawing must stay alive
    // and unchanged until the load returns.
    std::unique_ptr<GInputStream, GObjectDeleter> stream(g_memory_input_stream_new_from_data(
        drawing.m_RenderText.data(), static_cast<gssize>(drawing.m_RenderText.size()), nullptr));
    GError* error = nullptr;
    HandlePointer handle(
        rsvg_handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
    if (handle == nullptr) {
        Fail(drawing, "is not an SVG drawing librsvg can read", error);
    }
    return handle;
}
} // namespace

Bitmap RenderUiDrawing(const UiDrawing& drawing)
{
    const HandlePointer handle = Load(drawing);
    // At 2 pixels per unit, a drawing of 96 x 96 units gives 192 x 192 pixels.
    const int width = drawing.m_WidthUnits * PIXELS_PER_UNIT;
    const int height = drawing.m_HeightUnits * PIXELS_PER_UNIT;
    Bitmap bitmap(width, height);
    {
        const std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(bitmap.Surface()));
        const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
        GError* error = nullptr;
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
            Fail(drawing, "cannot be rendered", error);
        }
    }
    if (bitmap.IsBlank()) {
        Fail(drawing, "paints nothing inside its viewBox", nullptr);
    }
    return bitmap;
}
} // namespace UiArt
