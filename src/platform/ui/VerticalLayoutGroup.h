#pragma once
/// A layout group that places its children top to bottom.

#include "platform/ui/LayoutGroup.h"

namespace Engine {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(RectTransform::Axis::Vertical) {}
};

} // namespace Engine
