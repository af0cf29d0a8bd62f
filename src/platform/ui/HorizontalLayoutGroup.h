#pragma once
/// A layout group that places its children left to right.

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(RectTransform::Axis::Horizontal) {}
};

} // namespace Engine
