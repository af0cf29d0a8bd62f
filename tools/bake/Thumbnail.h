#pragma once

#include "LevelBaker.h"

#include <vector>

namespace Bake
{
/// Draws `sprites`, each at its board box, in order onto a picture of the
/// board scaled by `scale`, over `backdrop` when given (else transparent).
SvgCore::Image Thumbnail(const BakedLevel& level, const std::vector<const Sprite*>& sprites, double scale,
                         const Rgb* backdrop);
} // namespace Bake
