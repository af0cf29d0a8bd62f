#pragma once

#include "LevelBaker.h"

#include <string>

namespace Bake
{
/// One line that sums a baked level up for the person who drew it: its
/// parts, its pieces, its smallest piece, the number of colours it names and
/// the seconds it took, as in
/// `level 7 (07-rocket.svg): 3 parts, 20 pieces, smallest piece 18 <g id="star-3"> (line 80) 49 x 52 pixels, 17 colours, 0.13 s`.
std::string LevelSummary(const BakedLevel& level, double seconds);

/// The colours the level names, separated by spaces ("none named" for none).
std::string ColourList(const BakedLevel& level);
} // namespace Bake
