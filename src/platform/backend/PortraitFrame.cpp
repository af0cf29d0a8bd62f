/*
 * Works out the portrait frame, the opening window size and the mapping of points with plain
 * arithmetic and no state; FitWindowSize relies on FitPortraitFrame for its shape.
 */
#include "platform/backend/PortraitFrame.h"

#include <algorithm>

namespace Engine {

PixelRect FitPortraitFrame(int outputWidth, int outputHeight)
{
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);
    // Integer arithmetic keeps the frame exact at whole multiples of 9 × 16.
    int height = outputHeight;
    // Full height is tried first: 1000 x 1600 gives 900 wide at x = 50. An output of 450 x 1600 is
    // too narrow for that, so it gets 450 x 800 at y = 400.
    int width = height * PORTRAIT_WIDTH_PARTS / PORTRAIT_HEIGHT_PARTS;
    if (width > outputWidth) {
        width = outputWidth;
        height = width * PORTRAIT_HEIGHT_PARTS / PORTRAIT_WIDTH_PARTS;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

WindowSize FitWindowSize(int requestedWidth, int requestedHeight, int usableWidth, int usableHeight)
{
    if (usableWidth <= 0 || usableHeight <= 0 || (requestedWidth <= usableWidth && requestedHeight <= usableHeight))
        return {requestedWidth, requestedHeight};
    const PixelRect largest = FitPortraitFrame(usableWidth, usableHeight);
    return {largest.width, largest.height};
}

Vec2 OutputToScreen(Vec2 output, const PixelRect& frame)
{
    // Measured up from the frame's bottom edge: with y = 400 and height 800, an output y of 1200
    // becomes 0.
    return {output.x - static_cast<float>(frame.x), static_cast<float>(frame.y + frame.height) - output.y};
}

} // namespace Engine
