/*
 * Turns cutoff and resonance into the coefficients that the per-sample step multiplies by.
 */
#include "synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Synth {

void StateVariableFilter::Tune(double cutoffHz, double resonance, double sampleRate)
{
    // The tangent grows without bound towards half the sample rate, hence the upper limit.
    const double cutoff = std::clamp(cutoffHz, 20.0, 0.45 * sampleRate);
    const double g = std::tan(std::numbers::pi * cutoff / sampleRate);
    m_K = 1.0 / resonance;
    m_A1 = 1.0 / (1.0 + g * (g + m_K));
    m_A2 = g * m_A1;
    m_A3 = g * m_A2;
}

} // namespace Synth
