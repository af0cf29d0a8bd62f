#pragma once
/// A box that ray casts can hit, given by its centre and size in the object's
/// local space.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class BoxCollider : public Component {
public:
    Vec3 m_Center;
    Vec3 m_Size{1, 1, 1};

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Engine
