/*
 * Mixes a whole score into one clip. The notes are added to three buses, reverb and delay then add
 * their output to the dry bus, and each side is cleared of DC and brought to the clip's length by
 * folding or fading. Only after interleaving are peak, saturation and loudness worked out, since
 * they depend on the samples that are finally delivered. The buffers must be long enough for a
 * loop's overhang before the first note is rendered, so the length is settled up front.
 */
#include "synth/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth/EchoDelay.h"
#include "synth/RoomReverb.h"
#include "synth/Voice.h"

namespace Synth {

namespace {

constexpr double DC_CUTOFF_HZ = 10.0;

/// A one-pole high-pass that removes the offset while leaving audible
/// frequencies untouched.
void RemoveDc(std::vector<float>& samples, double sampleRate)
{
    // At 44.1 kHz the pole is about 0.9986; the closer it is to 1, the lower the cutoff.
    const double pole = 1.0 - 2.0 * std::numbers::pi * DC_CUTOFF_HZ / sampleRate;
    double previousInput = 0.0;
    double previousOutput = 0.0;
    for (float& sample : samples) {
        const double output = sample - previousInput + pole * previousOutput;
        previousInput = sample;
        previousOutput = output;
        sample = static_cast<float>(output);
    }
}

/// Everything ringing past the loop's end is what plays over the loop's
/// start on the next round; adding it there makes the seam seamless.
void FoldLoop(std::vector<float>& samples, std::size_t loopFrames)
{
    // An overhang longer than the loop wraps several times: with 4 loop frames, sample 9 lands on
    // frame 1. `loopFrames` must not be 0 here.
    for (std::size_t i = loopFrames; i < samples.size(); ++i) {
        samples[i % loopFrames] += samples[i];
    }
    samples.resize(loopFrames);
}

// Half a cosine from nearly 1 down to nearly 0. Dividing by `fadeFrames + 1` leaves out both end
// points: a fade of 3 frames has gains of about 0.85, 0.5 and 0.15. A fade longer than the clip is
// shortened to it, and one of 0 frames changes nothing.
void FadeOut(std::vector<float>& samples, std::size_t fadeFrames)
{
    fadeFrames = std::min(fadeFrames, samples.size());
    const std::size_t first = samples.size() - fadeFrames;
    for (std::size_t i = 0; i < fadeFrames; ++i) {
        const double remaining = static_cast<double>(fadeFrames - i) / static_cast<double>(fadeFrames + 1);
        samples[first + i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * remaining));
    }
}

/// Same curve as the voices' drive: unity slope at zero, limited to +-1.
float Saturate(float x)
{
    // The curve reaches exactly 1 at 3 (3 * 36 / 108) with zero slope, so clamping there leaves no
    // kink.
    x = std::clamp(x, -3.0f, 3.0f);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

double Rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

double FromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

Clip Render(const Recipe& recipe)
{
    const double sampleRate = SAMPLE_RATE;
    const double beatSeconds = 60.0 / recipe.m_Tempo;
    const auto lengthFrames = static_cast<std::size_t>(std::lround(recipe.m_LengthSeconds * sampleRate));

    std::size_t frames = lengthFrames;
    // A loop needs room for everything that rings past its end, as that is folded back later. A
    // clip that does not loop keeps its exact length, and its notes are cut there.
    if (recipe.m_Loop) {
        long notesEnd = 0;
        for (const Note& note : recipe.m_Notes) {
            const long start = std::lround(note.m_StartSeconds * sampleRate);
            notesEnd = std::max(notesEnd,
                                start + NoteLengthSamples(recipe.m_Instruments[note.m_Instrument], note, sampleRate));
        }
        double tailSeconds = 0.0;
        if (recipe.m_HasReverb) {
            tailSeconds = std::max(tailSeconds, RoomReverb::TailSeconds(recipe.m_Reverb, sampleRate));
        }
        if (recipe.m_HasDelay) {
            tailSeconds = std::max(tailSeconds, EchoDelay::TailSeconds(recipe.m_Delay, beatSeconds));
        }
        // The longer tail is enough because reverb and delay run side by side, neither feeding the
        // other. It is added after the last note's end, as a note can feed the effects until then.
        frames = std::max(frames, static_cast<std::size_t>(notesEnd)) +
                 static_cast<std::size_t>(std::lround(tailSeconds * sampleRate));
    }

    Buses buses{StereoBuffer(frames), StereoBuffer(frames), StereoBuffer(frames)};
    for (std::size_t i = 0; i < recipe.m_Notes.size(); ++i) {
        const Note& note = recipe.m_Notes[i];
        // The seed depends only on the note's index, so a recipe renders the same each time while
        // its notes get different noise.
        RenderNote(recipe.m_Instruments[note.m_Instrument], note, static_cast<std::uint32_t>(i * 2654435761u + 1u),
                   sampleRate, buses);
    }

    // The effects write into the dry bus itself, so it holds the full mix from here on.
    StereoBuffer& mix = buses.m_Dry;
    if (recipe.m_HasReverb) {
        RoomReverb reverb(recipe.m_Reverb, sampleRate);
        reverb.Process(buses.m_ReverbSend.m_Left, buses.m_ReverbSend.m_Right, mix.m_Left, mix.m_Right);
    }
    if (recipe.m_HasDelay) {
        EchoDelay delay(recipe.m_Delay, beatSeconds, sampleRate);
        delay.Process(buses.m_DelaySend.m_Left, buses.m_DelaySend.m_Right, mix.m_Left, mix.m_Right);
    }

    std::vector<std::vector<float>*> sides = {&mix.m_Left, &mix.m_Right};
    for (std::vector<float>* side : sides) {
        // Filtering comes before folding: the filter starts from zero state, and run on the folded
        // loop it would put its settling at the seam.
        RemoveDc(*side, sampleRate);
        if (recipe.m_Loop) {
            FoldLoop(*side, lengthFrames);
        } else {
            side->resize(lengthFrames);
            FadeOut(*side, static_cast<std::size_t>(std::lround(recipe.m_FadeOutSeconds * sampleRate)));
        }
    }

    Clip clip;
    clip.m_Channels = recipe.m_Channels;
    clip.m_Samples.resize(lengthFrames * static_cast<std::size_t>(recipe.m_Channels));
    for (std::size_t i = 0; i < lengthFrames; ++i) {
        if (recipe.m_Channels == 1) {
            clip.m_Samples[i] = (mix.m_Left[i] + mix.m_Right[i]) * 0.5f;
        } else {
            clip.m_Samples[2 * i] = mix.m_Left[i];
            clip.m_Samples[2 * i + 1] = mix.m_Right[i];
        }
    }

    float peak = Peak(clip.m_Samples);
    // Everything below divides by the peak. A mono clip whose sides cancel out also ends here.
    if (!(peak > 1e-9f)) {
        throw RecipeError(recipe.m_Source.string() + ": the score makes no sound");
    }
    if (recipe.m_Saturation > 0.0) {
        // Saturating a mix scaled to a peak of 1 makes the curve's effect the
        // same whatever the mix's own level.
        const auto drive = static_cast<float>(recipe.m_Saturation);
        // Dividing by the curve's value at full drive brings the peak back to 1. With a drive of 1
        // the ceiling is 28 / 36, about 0.778, and a sample at half the peak becomes 0.466 /
        // 0.778, about 0.6.
        const float ceiling = Saturate(drive);
        for (float& sample : clip.m_Samples) {
            sample = Saturate(sample / peak * drive) / ceiling;
        }
        peak = 1.0f;
    }

    double gain = FromDb(recipe.m_Loudness.m_PeakDb) / peak;
    if (recipe.m_Loudness.m_HasRmsTarget) {
        // The smaller gain wins, so the RMS target can lower the clip but never push it over the
        // peak target. With a peak of 1, an RMS of 0.25 and targets of 0 dB and -20 dB, the gains
        // are 1 and 0.4, and 0.4 is used.
        gain = std::min(gain, FromDb(recipe.m_Loudness.m_RmsDb) / Rms(clip.m_Samples));
    }
    for (float& sample : clip.m_Samples) {
        sample = static_cast<float>(sample * gain);
    }
    return clip;
}

} // namespace Synth
