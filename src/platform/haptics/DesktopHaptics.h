#pragma once
/// Haptics on a desktop, which has no motor: each feedback is a debug line.

#include "platform/haptics/Haptics.h"

namespace Haptics {

class DesktopHaptics final : public HapticsDevice {
public:
    /// Writes "haptic feedback: <kind>" to the debug log.
    void Play(Feedback feedback) override;
};

} // namespace Haptics
