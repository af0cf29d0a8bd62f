/*
 * Builds a tile block in two stages: one tile is made from the region, then its rows are copied
 * across and down the grid. Resampling unpacks the four nearest pixels to premultiplied floats,
 * mixes them and packs the result back to plain ARGB. A tile of the region's own size skips this
 * and takes the pixels unchanged.
 */
#include "platform/backend/TileBlock.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

/// A pixel with its colour multiplied by its alpha, as floats.
struct Premultiplied {
    float a = 0;
    float r = 0;
    float g = 0;
    float b = 0;
};

// Alpha goes to the range 0 to 1, while colours stay on the 0 to 255 scale times alpha: 0x80FF0000
// gives a of about 0.502 and r of about 128.
Premultiplied Unpack(std::uint32_t argb)
{
    const float a = static_cast<float>(argb >> 24) / 255.0f;
    return {a, static_cast<float>((argb >> 16) & 0xff) * a, static_cast<float>((argb >> 8) & 0xff) * a, static_cast<float>(argb & 0xff) * a};
}

std::uint32_t Pack(const Premultiplied& pixel)
{
    // Without alpha there is no colour to recover, and the division below would be by zero.
    if (pixel.a <= 0)
        return 0;
    const auto channel = [&](float value) { return static_cast<std::uint32_t>(std::clamp(std::lround(value / pixel.a), 0L, 255L)); };
    const auto alpha = static_cast<std::uint32_t>(std::clamp(std::lround(pixel.a * 255), 0L, 255L));
    return alpha << 24 | channel(pixel.r) << 16 | channel(pixel.g) << 8 | channel(pixel.b);
}

/// The source sampled at a point (source pixels, centres at half steps), bilinear, clamped to the region.
Premultiplied Sample(const std::vector<std::uint32_t>& argb, int imageWidth, const PixelRect& source, float x, float y)
{
    // Taking off 0.5 turns a centre position into an index, so x = 0.5 falls exactly on pixel 0.
    // The clamp repeats the region's border pixels instead of blending in whatever lies beside the
    // region in the image.
    const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(source.width - 1));
    const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(source.height - 1));
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, source.width - 1);
    const int y1 = std::min(y0 + 1, source.height - 1);
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const auto at = [&](int px, int py) {
        return Unpack(argb[static_cast<size_t>(source.y + py) * static_cast<size_t>(imageWidth) + static_cast<size_t>(source.x + px)]);
    };
    const Premultiplied p00 = at(x0, y0), p10 = at(x1, y0), p01 = at(x0, y1), p11 = at(x1, y1);
    const auto mix = [&](float v00, float v10, float v01, float v11) {
        return (v00 * (1 - tx) + v10 * tx) * (1 - ty) + (v01 * (1 - tx) + v11 * tx) * ty;
    };
    return {mix(p00.a, p10.a, p01.a, p11.a), mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b)};
}

} // namespace

TileBlock MakeTileBlock(const std::vector<std::uint32_t>& argb, int imageWidth, int imageHeight, const PixelRect& source, int tileWidth,
                        int tileHeight, int maxEdge)
{
    // The size of argb is checked too, because the sampling and copying below index it without
    // bounds checks.
    const bool inside = source.x >= 0 && source.y >= 0 && source.width > 0 && source.height > 0 && source.x + source.width <= imageWidth
        && source.y + source.height <= imageHeight && argb.size() == static_cast<size_t>(imageWidth) * static_cast<size_t>(imageHeight);
    if (!inside || tileWidth <= 0 || tileHeight <= 0)
        return {};

    // One tile first, then copied across the block.
    std::vector<std::uint32_t> tile(static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight));
    // Source pixels per tile pixel: a region 64 wide on a tile 32 wide gives 2, so tile pixel 0
    // samples at 1.0, halfway between source pixels 0 and 1.
    const float stepX = static_cast<float>(source.width) / static_cast<float>(tileWidth);
    const float stepY = static_cast<float>(source.height) / static_cast<float>(tileHeight);
    const bool sameSize = tileWidth == source.width && tileHeight == source.height;
    for (int y = 0; y < tileHeight; ++y)
        for (int x = 0; x < tileWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(tileWidth) + static_cast<size_t>(x);
            tile[at] = sameSize ? argb[static_cast<size_t>(source.y + y) * static_cast<size_t>(imageWidth) + static_cast<size_t>(source.x + x)]
                                : Pack(Sample(argb, imageWidth, source, (static_cast<float>(x) + 0.5f) * stepX, (static_cast<float>(y) + 0.5f) * stepY));
        }

    TileBlock block;
    // Rounded down to whole tiles: a maxEdge of 256 with tiles 100 wide gives 2 columns and a
    // block 200 wide. A tile larger than maxEdge still gets one column, so the block can then
    // exceed maxEdge.
    block.columns = std::max(1, maxEdge / tileWidth);
    block.rows = std::max(1, maxEdge / tileHeight);
    block.width = block.columns * tileWidth;
    block.height = block.rows * tileHeight;
    block.argb.resize(static_cast<size_t>(block.width) * static_cast<size_t>(block.height));
    for (int y = 0; y < block.height; ++y) {
        const std::uint32_t* row = tile.data() + static_cast<size_t>(y % tileHeight) * static_cast<size_t>(tileWidth);
        std::uint32_t* out = block.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(block.width);
        for (int column = 0; column < block.columns; ++column)
            std::copy(row, row + tileWidth, out + static_cast<size_t>(column) * static_cast<size_t>(tileWidth));
    }
    return block;
}

} // namespace Engine
