#pragma once
/// The noise dissolve of a texture. Every texture pixel gets a fixed
/// threshold from smooth value noise, spread evenly over 0..255, so that a
/// dissolve of d shows about the fraction d of the pixels, in blobs that grow
/// as d rises. The edge of the shown part is softened over a few levels.

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

/// Thresholds (0..255) for a texture of the given size, rows from the top.
/// The same size always gives the same thresholds.
std::vector<std::uint8_t> MakeDissolveNoise(int width, int height);

/// Per threshold, the share of a pixel's alpha (0..255) shown at a dissolve
/// value: all 0 at 0, all 255 at 1, never falling as the value rises.
std::array<std::uint8_t, 256> DissolveCoverage(float dissolve);

/// Copies ARGB8888 pixels (0xAARRGGBB) into `out` with each alpha scaled by
/// the coverage of its threshold. `out` rows are `outPitchPixels` apart.
void ApplyDissolve(const std::vector<std::uint32_t>& argb, const std::vector<std::uint8_t>& noise, int width, int height,
                   const std::array<std::uint8_t, 256>& coverage, std::uint32_t* out, int outPitchPixels);

} // namespace Engine
