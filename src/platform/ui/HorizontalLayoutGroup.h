#pragma once
/// A layout group that places its children left to right.

#include "platform/ui/LayoutGroup.h"

namespace Engine {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(RectTransform::Axis::Horizontal) {}
};

} // namespace Engine
