#pragma once
/// Put by the Manager on the main screen's own camera: when that camera's
/// object goes, the manager object's background camera comes back on.

#include "platform/engine/Component.h"

namespace Orvel::View {

class CameraDestroyer : public Engine::Component {
public:
    /// Switches the background camera back on, if the manager object still exists.
    void OnDestroy() override;
};

} // namespace Orvel::View
