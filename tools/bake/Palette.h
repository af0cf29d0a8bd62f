#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Bake
{
/// The distinct colours an SVG text paints with: every hexadecimal,
/// `rgb()` or basic named colour given to fill, stroke, stop-color,
/// flood-color or color, in attributes, style attributes and style sheets
/// alike. Returned as lower-case "#rrggbb", sorted; "none", gradients and
/// other references are not colours.
std::vector<std::string> ColoursUsed(std::string_view svgText);
} // namespace Bake
