#pragma once
/// A stereo room reverb: parallel damped comb filters followed by
/// all-pass diffusers, one set per side with slightly different lengths.

#include <cstddef>
#include <vector>

#include "synth/Recipe.h"

namespace Synth {

/// Turns a dry stereo send into the room's wet stereo output.
class RoomReverb {
public:
    /// A silent room of the given settings.
    RoomReverb(const Reverb& settings, double sampleRate);

    /// Adds the wet response to `input` to the outputs, sample by sample;
    /// all four buffers have the same length.
    void Process(const std::vector<float>& inputLeft, const std::vector<float>& inputRight,
                 std::vector<float>& outputLeft, std::vector<float>& outputRight);

    /// Seconds until the response has fallen by 60 dB.
    static double TailSeconds(const Reverb& settings, double sampleRate);

private:
    struct Comb {
        std::vector<float> m_Buffer;
        std::size_t m_Index = 0;
        float m_Store = 0.0f;
    };
    struct AllPass {
        std::vector<float> m_Buffer;
        std::size_t m_Index = 0;
    };
    struct Side {
        std::vector<Comb> m_Combs;
        std::vector<AllPass> m_AllPasses;
    };

    float ProcessSide(Side& side, float input) const;

    Side m_Left;
    Side m_Right;
    float m_Feedback;
    float m_Damping;
    float m_WetSame;
    float m_WetCross;
};

} // namespace Synth
