#pragma once
/// Renders one note of an instrument into the mix buses.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "synth/Recipe.h"

namespace Synth {

/// Two channels of samples, equally long.
struct StereoBuffer {
    /// Left channel.
    std::vector<float> m_Left;
    /// Right channel.
    std::vector<float> m_Right;

    /// Silence of the given length.
    explicit StereoBuffer(std::size_t frames = 0) : m_Left(frames, 0.0f), m_Right(frames, 0.0f) {}
    /// Samples per channel.
    std::size_t Frames() const { return m_Left.size(); }
};

/// Where a voice's sound goes: straight to the mix, and to the two shared effects.
struct Buses {
    /// The mix itself.
    StereoBuffer m_Dry;
    /// Input of the shared reverb.
    StereoBuffer m_ReverbSend;
    /// Input of the shared delay.
    StereoBuffer m_DelaySend;
};

/// Samples from a note's start until its release has ended.
long NoteLengthSamples(const Instrument& instrument, const Note& note, double sampleRate);

/// Adds the note to the buses, cut off at their end. `seed` makes the note's
/// noise and the phases of its unison copies repeatable.
void RenderNote(const Instrument& instrument, const Note& note, std::uint32_t seed, double sampleRate, Buses& buses);

} // namespace Synth
