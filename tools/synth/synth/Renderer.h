#pragma once
/// Turns a checked recipe into the finished clip.

#include <cstddef>
#include <vector>

#include "synth/Recipe.h"

namespace Synth {

/// A finished clip at SAMPLE_RATE: interleaved frames of samples from -1 to 1.
struct Clip {
    /// 1 or 2.
    int m_Channels = 2;
    /// Frames one after the other, left before right.
    std::vector<float> m_Samples;

    /// Samples per channel.
    std::size_t Frames() const { return m_Samples.size() / static_cast<std::size_t>(m_Channels); }
};

/// Plays the score through its instruments and the shared reverb and delay,
/// removes any DC, folds a loop's overhang onto its start (or fades out a
/// clip that does not loop), saturates softly and scales the clip to its
/// loudness. Throws RecipeError when the score makes no sound.
Clip Render(const Recipe& recipe);

} // namespace Synth
