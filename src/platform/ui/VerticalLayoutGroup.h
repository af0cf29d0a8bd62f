#pragma once
/// A layout group that places its children top to bottom.

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(RectTransform::Axis::Vertical) {}
};

} // namespace Engine
