#pragma once
/// The loudness curve of one note, advanced one sample at a time.

#include "synth/Recipe.h"

namespace Synth {

/// Attack rises in a straight line; decay and release follow an exponential
/// curve that lands exactly on its target. Attack lasts at least 1 ms, decay
/// and release at least 5 ms: the level never jumps, so no note starts or
/// stops with a click.
class AdsrEnvelope {
public:
    /// `gateSamples`: samples the note is held before its release begins.
    AdsrEnvelope(const Envelope& settings, long gateSamples, double sampleRate);

    /// The level of the next sample, 0 to 1.
    float Next();

    /// Samples from the note's start until the release has ended.
    long LengthSamples() const { return m_GateSamples + m_ReleaseSamples; }

private:
    enum class Stage { Attack, Decay, Sustain, Release, Done };

    void StartRelease();

    Stage m_Stage = Stage::Attack;
    long m_GateSamples;
    long m_ReleaseSamples;
    long m_Position = 0;
    double m_Sustain;
    double m_AttackStep;
    double m_DecayFactor;
    double m_ReleaseFactor;
    double m_DecaySamples;
    double m_Level = 0.0;
    /// Start level of the current decay or release stage.
    double m_From = 0.0;
    /// Target level of the current stage.
    double m_To = 0.0;
    /// Falls from 1 towards the curve's floor during decay and release.
    double m_Curve = 1.0;
    long m_StageEnd = 0;
};

} // namespace Synth
