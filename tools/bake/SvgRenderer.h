#pragma once

#include "Drawing.h"
#include "Outline.h"
#include "Sprite.h"
#include "svgcore/SvgDocument.h"

#include <string>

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
    explicit SvgRenderer(const Drawing& drawing);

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
    SvgCore::SvgDocument m_Document;
    int m_BoardWidthPixels = 0;
    int m_BoardHeightPixels = 0;
};
} // namespace Bake
