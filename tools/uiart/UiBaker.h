#pragma once

#include "UiDrawing.h"
#include "svgcore/Image.h"

#include <filesystem>
#include <string>

namespace UiArt
{
/// A 9-slice border in texture pixels, in the order the sidecar lists it.
struct PixelBorder
{
    int m_Left = 0;   ///< columns of the left edge
    int m_Bottom = 0; ///< rows of the bottom edge
    int m_Right = 0;  ///< columns of the right edge
    int m_Top = 0;    ///< rows of the top edge
};

/// One interface image baked from its drawing.
struct BakedUiImage
{
    std::string m_Name;      ///< the image's name, as layouts ask for it ("button-sun")
    std::string m_FileName;  ///< the drawing's file name, for messages
    int m_WidthUnits = 0;    ///< size on the canvas, in units
    int m_HeightUnits = 0;   ///< size on the canvas, in units
    bool m_Sliced = false;   ///< drawn as a 9-slice image
    PixelBorder m_Border;    ///< the slice border; all zero when not sliced
    SvgCore::Image m_Bitmap; ///< the rendered texture, PIXELS_PER_UNIT pixels per unit
};

/// Renders a checked drawing with librsvg onto an image of its viewBox size
/// times PIXELS_PER_UNIT and converts its slice border to texture pixels.
/// Throws UiArtError naming the file when librsvg cannot read or render it,
/// or when it paints nothing.
BakedUiImage BakeUiDrawing(const UiDrawing& drawing);

/// Reads, checks and renders the drawing in `file`. Throws UiArtError naming
/// the file when it is refused.
BakedUiImage BakeUiImage(const std::filesystem::path& file);
} // namespace UiArt
