#pragma once

#include "Sprite.h"

#include <vector>

namespace Bake
{
/// An opaque colour, 0..255 per channel.
struct Rgb
{
    int m_Red = 0;   ///< red
    int m_Green = 0; ///< green
    int m_Blue = 0;  ///< blue
};

/// How a part's outline looks: each piece's silhouette in a light
/// translucent tone with a darker contour just inside its edge.
struct OutlineStyle
{
    Rgb m_Fill{255, 255, 255};    ///< silhouette tone
    double m_FillAlpha = 0.5;     ///< silhouette opacity
    Rgb m_Contour{46, 48, 71};    ///< contour tone
    double m_ContourAlpha = 0.8;  ///< contour opacity
    int m_ContourPixels = 3;      ///< contour width inside each piece's edge
};

/// Composes a part's outline from its pieces' sprites in drawing order, so
/// a later piece covers the silhouette and contour of an earlier one. The
/// result covers the union of the pieces' boxes.
Sprite BuildOutline(const std::vector<const Sprite*>& pieces, const OutlineStyle& style);
} // namespace Bake
