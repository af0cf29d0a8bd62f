#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace UiArt
{
/// Texture pixels per canvas unit of every baked interface image: art stays
/// sharp on windows up to twice the 640 x 1136 reference canvas.
constexpr int PIXELS_PER_UNIT = 2;

/// Largest viewBox side, in canvas units.
constexpr int MAX_SIDE_UNITS = 2048;

/// The edges of a 9-slice image that keep their size when it is stretched,
/// in canvas units.
struct SliceBorder
{
    double m_Left = 0.0;   ///< columns of the left edge
    double m_Top = 0.0;    ///< rows of the top edge
    double m_Right = 0.0;  ///< columns of the right edge
    double m_Bottom = 0.0; ///< rows of the bottom edge
};

/// An interface drawing that passed every check, ready to render.
struct UiDrawing
{
    std::string m_Name;       ///< the image's name: the file name without ".svg"
    std::string m_FileName;   ///< the file name, for messages
    std::filesystem::path m_File; ///< where it was read from (base for relative references)
    int m_WidthUnits = 0;     ///< viewBox width in canvas units
    int m_HeightUnits = 0;    ///< viewBox height in canvas units
    bool m_Sliced = false;    ///< the root carries a data-slice attribute
    SliceBorder m_Slice;      ///< the slice border; all zero when not sliced
    std::string m_RenderText; ///< the SVG text with the root sized to its viewBox
};

/// Reads and checks the drawing in `file`. Throws UiArtError naming the file
/// when it cannot be read or breaks a rule: not SVG, no usable viewBox, a bad
/// data-slice, text elements, an id given twice, or a name other than
/// lower-case words joined by dashes.
UiDrawing LoadUiDrawing(const std::filesystem::path& file);

/// Checks the drawing `text` as if read from `file` (which need not exist).
UiDrawing ReadUiDrawing(std::string_view text, const std::filesystem::path& file);
} // namespace UiArt
