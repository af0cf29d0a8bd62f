#pragma once
/// A resonant two-pole filter (trapezoidal state-variable form), stable
/// while its cutoff moves.

#include "synth/Recipe.h"

namespace Synth {

/// Low-, band- or high-pass filter of one signal; the band-pass peaks at unity.
class StateVariableFilter {
public:
    explicit StateVariableFilter(FilterMode mode) : m_Mode(mode) {}

    /// Sets the cutoff (clamped to 20 Hz .. 0.45 of the sample rate) and the
    /// resonance (Q); the state is kept, so the sound goes on smoothly.
    void Tune(double cutoffHz, double resonance, double sampleRate);

    /// Filters one sample.
    float Process(float input)
    {
        const double v3 = input - m_State2;
        const double v1 = m_A1 * m_State1 + m_A2 * v3;
        const double v2 = m_State2 + m_A2 * m_State1 + m_A3 * v3;
        m_State1 = 2.0 * v1 - m_State1;
        m_State2 = 2.0 * v2 - m_State2;
        switch (m_Mode) {
        case FilterMode::LowPass:
            return static_cast<float>(v2);
        case FilterMode::BandPass:
            return static_cast<float>(m_K * v1);
        case FilterMode::HighPass:
            break;
        }
        return static_cast<float>(input - m_K * v1 - v2);
    }

private:
    FilterMode m_Mode;
    double m_K = 1.0;
    double m_A1 = 0.0;
    double m_A2 = 0.0;
    double m_A3 = 0.0;
    double m_State1 = 0.0;
    double m_State2 = 0.0;
};

} // namespace Synth
