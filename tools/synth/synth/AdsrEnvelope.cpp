/*
 * Computes a note's level as a small state machine: Next checks whether the gate has ended,
 * advances the current stage and returns its level. Decay and release share m_Curve, which shrinks
 * by a constant factor per sample and is rescaled to run from m_From to m_To.
 */
#include "synth/AdsrEnvelope.h"

#include <algorithm>
#include <cmath>

namespace Synth {

namespace {

constexpr double MIN_ATTACK_SECONDS = 0.001;
/// The curves fall fastest at their start; over 5 ms that is still a gentle
/// step per sample.
constexpr double MIN_FALL_SECONDS = 0.005;
/// Steepness of the decay and release curves: e^-5 is about -43 dB.
constexpr double CURVE_STEEPNESS = 5.0;
const double CURVE_FLOOR = std::exp(-CURVE_STEEPNESS);

// The factor that takes a curve from 1 to e^-5 in `samples` steps: 240 samples give e^(-5/240),
// about 0.979.
double StepFactor(double samples)
{
    return std::exp(-CURVE_STEEPNESS / std::max(samples, 1.0));
}

} // namespace

// m_ReleaseFactor is computed from m_ReleaseSamples, so that member must stay declared before it.
AdsrEnvelope::AdsrEnvelope(const Envelope& settings, long gateSamples, double sampleRate)
    : m_GateSamples(std::max(gateSamples, 1L)),
      m_ReleaseSamples(std::lround(std::max(settings.m_ReleaseSeconds, MIN_FALL_SECONDS) * sampleRate)),
      m_Sustain(settings.m_Sustain),
      m_AttackStep(1.0 / (std::max(settings.m_AttackSeconds, MIN_ATTACK_SECONDS) * sampleRate)),
      m_DecayFactor(StepFactor(std::max(settings.m_DecaySeconds, MIN_FALL_SECONDS) * sampleRate)),
      m_ReleaseFactor(StepFactor(static_cast<double>(m_ReleaseSamples))),
      m_DecaySamples(std::max(settings.m_DecaySeconds, MIN_FALL_SECONDS) * sampleRate)
{
}

void AdsrEnvelope::StartRelease()
{
    m_Stage = Stage::Release;
    // Release starts from the level reached so far: a note let go during its attack at 0.4 falls
    // from 0.4.
    m_From = m_Level;
    m_To = 0.0;
    m_Curve = 1.0;
    m_StageEnd = m_Position + m_ReleaseSamples;
}

float AdsrEnvelope::Next()
{
    if (m_Stage != Stage::Release && m_Stage != Stage::Done && m_Position >= m_GateSamples) {
        StartRelease();
    }
    switch (m_Stage) {
    case Stage::Attack:
        m_Level += m_AttackStep;
        if (m_Level >= 1.0) {
            m_Level = 1.0;
            m_Stage = Stage::Decay;
            m_From = 1.0;
            m_To = m_Sustain;
            m_Curve = 1.0;
            m_StageEnd = m_Position + std::lround(m_DecaySamples);
        }
        break;
    case Stage::Decay:
    case Stage::Release: {
        const double factor = m_Stage == Stage::Decay ? m_DecayFactor : m_ReleaseFactor;
        m_Curve *= factor;
        // Setting the target outright absorbs rounding, as the stage ends on a whole sample.
        if (m_Position >= m_StageEnd) {
            m_Level = m_To;
            m_Stage = m_Stage == Stage::Decay ? Stage::Sustain : Stage::Done;
        } else {
            // Subtracting the floor maps 1 to 1 and e^-5 to 0, so the curve reaches its target
            // instead of stopping just short.
            const double shape = std::max(0.0, (m_Curve - CURVE_FLOOR) / (1.0 - CURVE_FLOOR));
            m_Level = m_To + (m_From - m_To) * shape;
        }
        break;
    }
    case Stage::Sustain:
        m_Level = m_Sustain;
        break;
    case Stage::Done:
        m_Level = 0.0;
        break;
    }
    ++m_Position;
    return static_cast<float>(m_Level);
}

} // namespace Synth
