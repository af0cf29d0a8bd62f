#pragma once
/// Clips the drawing (and the pointer hits) of everything below its object to
/// its object's rectangle. Nested masks clip to the overlap of their rectangles.

#include "platform/ui/UiComponent.h"

namespace Engine {

class Mask : public UiComponent {
public:
    /// Draw the graphic on the mask's own object; false keeps it invisible
    /// (it still clips, and still takes pointer input).
    bool m_ShowMaskGraphic = true;

    UiKind Kind() const override { return UiKind::Mask; }
};

} // namespace Engine
