/*
 * Builds a dissolve in three steps that are used in order. MakeDissolveNoise gives each pixel a
 * threshold once per size, DissolveCoverage turns a dissolve value into a table of 256 alpha
 * shares, and ApplyDissolve looks each pixel's threshold up in that table. Only the table depends
 * on the dissolve value, so the noise can be reused while the value changes.
 */
#include "platform/backend/DissolveMask.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

/// Cell edges of the two noise octaves, in texture pixels: blobs look alike
/// on a small piece and on a whole background.
constexpr int COARSE_CELL = 24;
constexpr int FINE_CELL = 7;
// The coarse octave gets the remaining 0.65, so the sum stays within 0..1.
constexpr float FINE_SHARE = 0.35f;
/// Width of the soft edge, in threshold levels.
constexpr float EDGE_LEVELS = 24;
constexpr int HISTOGRAM_BINS = 4096;

// A repeatable pseudo-random value in 0..1, both ends included, for a lattice corner; the same
// corner and seed always give the same value, so neighbouring cells agree on the corners they
// share.
float LatticeValue(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Maps 0 to 0 and 1 to 1 with a slope of zero at both ends, which keeps cell borders from showing
// as creases.
float Smooth(float t) { return t * t * (3 - 2 * t); }

float ValueNoise(int x, int y, int cell, std::uint32_t seed)
{
    // Blends the four corners of the cell around the pixel. With x = 30 and a cell of 24, cx is 1
    // and the offset 6 / 24 = 0.25, which Smooth turns into about 0.16.
    const int cx = x / cell;
    const int cy = y / cell;
    const float fx = Smooth(static_cast<float>(x % cell) / static_cast<float>(cell));
    const float fy = Smooth(static_cast<float>(y % cell) / static_cast<float>(cell));
    const float top = LatticeValue(cx, cy, seed) + (LatticeValue(cx + 1, cy, seed) - LatticeValue(cx, cy, seed)) * fx;
    const float bottom = LatticeValue(cx, cy + 1, seed) + (LatticeValue(cx + 1, cy + 1, seed) - LatticeValue(cx, cy + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

} // namespace

std::vector<std::uint8_t> MakeDissolveNoise(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<float> values(count);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                = (1 - FINE_SHARE) * ValueNoise(x, y, COARSE_CELL, 1) + FINE_SHARE * ValueNoise(x, y, FINE_CELL, 2);

    // Spread the values evenly over 0..255 through their histogram, so that the
    // share of pixels shown follows the dissolve value.
    std::vector<std::uint32_t> histogram(HISTOGRAM_BINS, 0);
    // A value of exactly 1 would land in bin 4096, one past the end, hence the limit.
    auto binOf = [](float value) { return std::min(HISTOGRAM_BINS - 1, static_cast<int>(value * HISTOGRAM_BINS)); };
    for (float value : values)
        ++histogram[static_cast<size_t>(binOf(value))];
    std::vector<std::uint8_t> level(HISTOGRAM_BINS, 0);
    std::uint64_t below = 0;
    for (int bin = 0; bin < HISTOGRAM_BINS; ++bin) {
        // A bin's level is the rank of its middle pixel: with 1000 pixels, 250 below and 10 in the
        // bin, the middle is 255 and the level 255 * 256 / 1000 = 65.
        const std::uint64_t middle = below + histogram[static_cast<size_t>(bin)] / 2;
        // Empty bins after the last filled one reach 256, which would wrap to 0 in a byte without
        // the limit. An empty texture must not divide by its count.
        level[static_cast<size_t>(bin)] = count ? static_cast<std::uint8_t>(std::min<std::uint64_t>(255, middle * 256 / count)) : 0;
        below += histogram[static_cast<size_t>(bin)];
    }
    std::vector<std::uint8_t> noise(count);
    for (size_t i = 0; i < count; ++i)
        noise[i] = level[static_cast<size_t>(binOf(values[i]))];
    return noise;
}

std::array<std::uint8_t, 256> DissolveCoverage(float dissolve)
{
    std::array<std::uint8_t, 256> coverage{};
    // The reach runs past 256 by the edge width, so that at 1 even threshold 255 is fully shown.
    // At 0.5 it is 140: thresholds up to 116 get 255, 128 gets 128, and from 140 on they get 0.
    const float reach = std::clamp(dissolve, 0.0f, 1.0f) * (256 + EDGE_LEVELS);
    for (int threshold = 0; threshold < 256; ++threshold) {
        const float share = std::clamp((reach - static_cast<float>(threshold)) / EDGE_LEVELS, 0.0f, 1.0f);
        coverage[static_cast<size_t>(threshold)] = static_cast<std::uint8_t>(std::lround(share * 255));
    }
    return coverage;
}

void ApplyDissolve(const std::vector<std::uint32_t>& argb, const std::vector<std::uint8_t>& noise, int width, int height,
                   const std::array<std::uint8_t, 256>& coverage, std::uint32_t* out, int outPitchPixels)
{
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        // The output pitch counts pixels, not bytes, while argb and noise are packed and must each
        // hold width * height entries.
        std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * outPitchPixels;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = argb[row + static_cast<size_t>(x)];
            const std::uint32_t alpha = (pixel >> 24) * coverage[noise[row + static_cast<size_t>(x)]];
            // Adding 127 rounds to the nearest: alpha 200 at coverage 128 gives 25600, then 25727
            // / 255 = 100. The colour bits stay as they are, not multiplied by alpha.
            target[x] = (pixel & 0x00ffffffu) | (((alpha + 127) / 255) << 24);
        }
    }
}

} // namespace Engine
