#pragma once
/// A block of whole tiles for drawing a tiled image with few copies: a region
/// of a texture scaled to the tile's size on screen and repeated in a grid
/// no larger than a given edge, made once on the CPU and reused every frame.

#include <cstdint>
#include <vector>

#include "platform/backend/PortraitFrame.h"

namespace Engine {

/// The pixels of a tile block, ARGB8888 (0xAARRGGBB), rows from the top.
struct TileBlock {
    int width = 0;
    int height = 0;
    /// Tiles across and down.
    int columns = 0;
    int rows = 0;
    std::vector<std::uint32_t> argb;
};

/// Scales the region `source` (texture pixels, rows from the top) of an ARGB
/// image to tileWidth × tileHeight, blending neighbours with their alpha so
/// that transparent pixels leave no dark fringe, and repeats it as many times
/// as fit in maxEdge pixels on each axis (at least once). Empty when the region
/// or the tile is empty or the region lies outside the image.
TileBlock MakeTileBlock(const std::vector<std::uint32_t>& argb, int imageWidth, int imageHeight, const PixelRect& source, int tileWidth,
                        int tileHeight, int maxEdge);

} // namespace Engine
