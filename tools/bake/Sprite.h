#pragma once

#include "Image.h"

namespace Bake
{
/// A rendered image and the box it covers on the board, in board pixels.
struct Sprite
{
    Image m_Image;  ///< tightly trimmed pixels
    PixelBox m_Box; ///< where m_Image sits on the board
};
} // namespace Bake
