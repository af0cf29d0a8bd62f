#pragma once

#include "Drawing.h"
#include "Outline.h"
#include "Sprite.h"

#include <string>

typedef struct _RsvgHandle RsvgHandle;
typedef struct _GError GError;

namespace Bake
{
/// Colour and width of the line drawing's lines.
struct LineStyle
{
    Rgb m_Colour{43, 45, 66};   ///< colour of every line
    double m_WidthPixels = 3.0; ///< stroke width in board pixels
};

/// Renders a checked drawing with librsvg at one board pixel per viewBox
/// unit. One renderer holds one loaded document.
class SvgRenderer
{
public:
    /// Loads the drawing's text. Throws BakeError naming the file when librsvg refuses it.
    /// The drawing must outlive the renderer.
    explicit SvgRenderer(const Drawing& drawing);
    /// Releases the loaded document.
    ~SvgRenderer();
    /// One renderer per loaded document.
    SvgRenderer(const SvgRenderer&) = delete;
    /// One renderer per loaded document.
    SvgRenderer& operator=(const SvgRenderer&) = delete;

    /// Renders element `id` alone (with its ancestors' transforms) and trims
    /// it to its visible pixels on the board. The sprite is empty (no pixels)
    /// when the element paints nothing there.
    Sprite RenderElement(const std::string& id);
    /// Renders the whole document onto a board-sized image.
    Sprite RenderBoard();
    /// Renders the visible contours of everything but the background and the
    /// shapes of class "shade" as dark lines on transparent, board-sized. A
    /// shape drawn later hides the lines it covers. Call last: it restyles the
    /// loaded document.
    Sprite RenderLineDrawing(const LineStyle& style);

private:
    [[noreturn]] void Fail(const std::string& what, GError* error) const;

    const Drawing& m_Drawing;
    RsvgHandle* m_Handle = nullptr;
};
} // namespace Bake
