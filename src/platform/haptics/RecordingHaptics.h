#pragma once
/// Haptics for tests: every feedback is recorded in order.

#include <vector>

#include "platform/haptics/Haptics.h"

namespace Haptics {

class RecordingHaptics final : public HapticsDevice {
public:
    void Play(Feedback feedback) override { m_Played.push_back(feedback); }
    /// The feedback played so far, in order.
    const std::vector<Feedback>& Played() const { return m_Played; }

private:
    std::vector<Feedback> m_Played;
};

} // namespace Haptics
