#pragma once

#include "Bitmap.h"
#include "UiDrawing.h"

namespace UiArt
{
/// Renders a checked drawing with librsvg onto a bitmap of its viewBox size
/// times PIXELS_PER_UNIT. Throws UiArtError naming the file when librsvg
/// cannot read or render it, or when it paints nothing.
Bitmap RenderUiDrawing(const UiDrawing& drawing);
} // namespace UiArt
