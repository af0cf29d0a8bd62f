#pragma once
/// Where the game's 9:16 portrait picture sits inside a window of any size
/// (centred, as large as fits, with bars on the other sides), how large a
/// window opens on a small display, and how window points map onto the
/// game's screen space (pixels of that picture, origin at its lower left, y up).

#include "platform/engine/Math.h"

namespace Engine {

/// A rectangle of whole output pixels, origin at the top left, y down (SDL's convention).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The game's picture is 9 wide to 16 high.
inline constexpr int PORTRAIT_WIDTH_PARTS = 9;
inline constexpr int PORTRAIT_HEIGHT_PARTS = 16;

/// The largest 9:16 rectangle centred in an output of the given size (at least 1 × 1).
PixelRect FitPortraitFrame(int outputWidth, int outputHeight);

/// A window's size in points.
struct WindowSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const WindowSize&, const WindowSize&) = default;
};

/// The size to open a window at on a display whose usable area, less the
/// window's borders, is usableWidth × usableHeight: the requested size when
/// it fits, else the largest 9:16 size that does. An unknown area (0 or less)
/// keeps the requested size.
WindowSize FitWindowSize(int requestedWidth, int requestedHeight, int usableWidth, int usableHeight);

/// A point of the output (pixels, y down) in the frame's screen space (origin
/// lower left, y up). Points outside the frame map outside 0..size.
Vec2 OutputToScreen(Vec2 output, const PixelRect& frame);

} // namespace Engine
