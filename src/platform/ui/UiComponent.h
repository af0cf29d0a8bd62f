#pragma once
/// Base of the widget components that the canvas walk reads directly
/// (rectangles, canvases, graphics, groups, masks, layouts, size fitters). Telling them apart
/// by a kind instead of one cast per type keeps the per-frame walk cheap.

#include "platform/engine/Component.h"

namespace Engine {

/// What a widget component is to the canvas walk.
enum class UiKind { RectTransform, Canvas, Graphic, CanvasGroup, Mask, LayoutGroup, SizeFitter };

class UiComponent : public Component {
public:
    /// The kind the walk treats this component as.
    virtual UiKind Kind() const = 0;
};

} // namespace Engine
