#pragma once
/// A stereo echo with damped feedback, optionally bouncing between the sides.

#include <cstddef>
#include <vector>

#include "synth/Recipe.h"

namespace Synth {

/// Turns a dry stereo send into its echoes.
class EchoDelay {
public:
    /// Empty echo lines; the echo time is `settings.m_TimeBeats` beats.
    EchoDelay(const Delay& settings, double beatSeconds, double sampleRate);

    /// Adds the echoes of `input` to the outputs; all four buffers have the
    /// same length.
    void Process(const std::vector<float>& inputLeft, const std::vector<float>& inputRight,
                 std::vector<float>& outputLeft, std::vector<float>& outputRight);

    /// Seconds until the echoes have fallen by 60 dB.
    static double TailSeconds(const Delay& settings, double beatSeconds);

private:
    std::vector<float> m_Left;
    std::vector<float> m_Right;
    std::size_t m_Index = 0;
    float m_Feedback;
    float m_Damping;
    float m_Level;
    bool m_PingPong;
    float m_StoreLeft = 0.0f;
    float m_StoreRight = 0.0f;
};

} // namespace Synth
