/*
 * Turns a checked drawing into a texture and its slice border, both in pixels. Sizes go from
 * canvas units to pixels by the one factor PIXELS_PER_UNIT, so border and bitmap stay in step.
 */
#include "UiBaker.h"

#include "UiArtError.h"
#include "svgcore/SvgDocument.h"

#include <cmath>

namespace UiArt
{
namespace
{
int ToPixels(double units)
{
    // Slice values were already checked to land on whole pixels, so rounding only removes
    // floating-point error: 12.5 units become 25 pixels.
    return static_cast<int>(std::lround(units * PIXELS_PER_UNIT));
}
} // namespace

BakedUiImage BakeUiDrawing(const UiDrawing& drawing)
{
    BakedUiImage image;
    image.m_Name = drawing.m_Name;
    image.m_FileName = drawing.m_FileName;
    image.m_WidthUnits = drawing.m_WidthUnits;
    image.m_HeightUnits = drawing.m_HeightUnits;
    image.m_Sliced = drawing.m_Sliced;
    // The order changes here, from left, top, right, bottom to left, bottom, right, top.
    image.m_Border = {ToPixels(drawing.m_Slice.m_Left), ToPixels(drawing.m_Slice.m_Bottom),
                      ToPixels(drawing.m_Slice.m_Right), ToPixels(drawing.m_Slice.m_Top)};
    const SvgCore::SvgDocument document(drawing.m_RenderText, drawing.m_File, drawing.m_WidthUnits * PIXELS_PER_UNIT,
                                        drawing.m_HeightUnits * PIXELS_PER_UNIT);
    image.m_Bitmap = document.Render();
    if (image.m_Bitmap.InkBox().Empty()) {
        throw UiArtError(drawing.m_FileName + ": paints nothing inside its viewBox");
    }
    return image;
}

BakedUiImage BakeUiImage(const std::filesystem::path& file)
{
    return BakeUiDrawing(LoadUiDrawing(file));
}
} // namespace UiArt
