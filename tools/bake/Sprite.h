#pragma once

#include "svgcore/Image.h"

namespace Bake
{
/// A rendered image and the box it covers on the board, in board pixels.
struct Sprite
{
    SvgCore::Image m_Image;  ///< tightly trimmed pixels
    SvgCore::PixelBox m_Box; ///< where m_Image sits on the board
};
} // namespace Bake
