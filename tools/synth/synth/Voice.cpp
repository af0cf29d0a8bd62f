/*
 * Renders one note by summing detuned copies of a set of sine partials, optionally
 * phase-modulated, and adding noise; the sum then passes filter, envelope, drive and gain on its
 * way into the three buses. Phases are 32-bit integers in which a full cycle is 2^32, so they wrap
 * by plain overflow. Setup turns the settings into per-sample steps and decay factors, and the
 * sample loop advances each fade by one multiplication. The length query and the renderer build
 * the same envelope, so a caller can size its buses before rendering.
 */
#include "synth/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "synth/AdsrEnvelope.h"
#include "synth/StateVariableFilter.h"

namespace Synth {

namespace {

// The top 12 bits of a phase pick one of 4096 table entries, the low 20 bits the position between
// two of them.
constexpr int TABLE_BITS = 12;
constexpr std::uint32_t TABLE_SIZE = 1u << TABLE_BITS;
constexpr int FRACTION_BITS = 32 - TABLE_BITS;
constexpr double PHASE_PER_CYCLE = 4294967296.0;
/// Filter coefficients are recomputed this often; the cutoff moves slowly
/// enough that the steps are inaudible.
constexpr int FILTER_UPDATE_SAMPLES = 16;
// Reference for filter key tracking: a note at this pitch gets the cutoff exactly as set.
constexpr double MIDDLE_C_HZ = 261.6255653;

/// One cycle of a sine, with a guard entry so interpolation never wraps.
const std::array<float, TABLE_SIZE + 1>& SineTable()
{
    // Built on the first call and shared by all later ones.
    static const auto table = [] {
        std::array<float, TABLE_SIZE + 1> values{};
        for (std::uint32_t i = 0; i <= TABLE_SIZE; ++i) {
            values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / TABLE_SIZE));
        }
        return values;
    }();
    return table;
}

// Linear interpolation. Phase 0x40000000, a quarter cycle, gives index 1024 and fraction 0, so the
// result is 1. The last index, 4095, reads the guard entry as its neighbour.
inline float Sine(const std::array<float, TABLE_SIZE + 1>& table, std::uint32_t phase)
{
    const std::uint32_t index = phase >> FRACTION_BITS;
    const float fraction = static_cast<float>(phase & ((1u << FRACTION_BITS) - 1)) * (1.0f / (1u << FRACTION_BITS));
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

/// A phase step; wraps like the phase itself, also for steps above a cycle.
inline std::uint32_t PhaseStep(double step)
{
    // The detour through a signed 64-bit integer makes negative steps wrap: -1 becomes 0xFFFFFFFF,
    // one step back. Converting a negative double straight to an unsigned type is undefined.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(step));
}

/// A tanh-like curve: unity slope at zero, smooth, limited to +-1.
inline float Saturate(float x)
{
    if (x > 3.0f) {
        return 1.0f;
    }
    if (x < -3.0f) {
        return -1.0f;
    }
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

/// Per-sample factor of a fall by 60 dB over `seconds`; 1 when `seconds` is 0.
double DecayFactor(double seconds, double sampleRate)
{
    // One second at 44.1 kHz gives about 0.999843, which after 44100 multiplications leaves 0.001,
    // or -60 dB.
    return seconds > 0.0 ? std::pow(10.0, -3.0 / (seconds * sampleRate)) : 1.0;
}

// A xorshift generator: fast, and repeatable from its seed.
class Random {
public:
    // A state of 0 would stay 0 for ever under shifts and xors, so it is replaced.
    explicit Random(std::uint32_t seed) : m_State(seed == 0 ? 0x9E3779B9u : seed) {}

    std::uint32_t NextBits()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }

    /// Uniform in [-1, 1).
    float NextSigned() { return static_cast<float>(static_cast<std::int32_t>(NextBits())) * (1.0f / 2147483648.0f); }

private:
    std::uint32_t m_State;
};

// One sine partial. The increment is in phase units per sample before any pitch drop; the
// amplitude shrinks by the decay factor with each sample.
struct Oscillator {
    std::uint32_t m_Phase = 0;
    double m_Increment = 0.0;
    double m_Amplitude = 1.0;
    double m_Decay = 1.0;
};

// One detuned voice of the note, with its own partials, modulator and place in the stereo field.
// Its partials share one modulator.
struct UnisonCopy {
    std::vector<Oscillator> m_Partials;
    std::uint32_t m_ModulatorPhase = 0;
    double m_ModulatorIncrement = 0.0;
    float m_LeftGain = 0.0f;
    float m_RightGain = 0.0f;
};

// Equal temperament with pitch 69 at 440 Hz; pitch 60 gives about 261.63 Hz.
double Frequency(int pitch)
{
    return 440.0 * std::exp2((pitch - 69) / 12.0);
}

} // namespace

long NoteLengthSamples(const Instrument& instrument, const Note& note, double sampleRate)
{
    return AdsrEnvelope(instrument.m_Envelope, std::lround(note.m_GateSeconds * sampleRate), sampleRate)
        .LengthSamples();
}

void RenderNote(const Instrument& instrument, const Note& note, std::uint32_t seed, double sampleRate, Buses& buses)
{
    const auto& table = SineTable();
    Random random(seed);
    AdsrEnvelope envelope(instrument.m_Envelope, std::lround(note.m_GateSeconds * sampleRate), sampleRate);

    const long start = std::lround(note.m_StartSeconds * sampleRate);
    const long frames = static_cast<long>(buses.m_Dry.Frames());
    // The note stops at its release or at the end of the buses, whichever comes first. `start`
    // must not be negative, since it becomes an index.
    const long end = std::min(frames, start + envelope.LengthSamples());
    if (start >= end) {
        return;
    }

    const double baseHz = Frequency(note.m_Pitch);
    // A positive drop starts above the note and falls to it, so the start is the highest point; a
    // negative one rises to the note, and the factor stays 1.
    const double highestPitchFactor = std::exp2(std::max(0.0, instrument.m_PitchDropSemitones) / 12.0);
    const int unison = instrument.m_Unison;
    // Copies with unrelated phases add in power, not amplitude, so four copies are scaled by 0.5.
    const float unisonGain = 1.0f / std::sqrt(static_cast<float>(unison));

    std::vector<UnisonCopy> copies(static_cast<std::size_t>(unison));
    for (int u = 0; u < unison; ++u) {
        // Spreads the copies evenly from -1 to 1: three copies get -1, 0 and 1. A single copy
        // stays centred, which also avoids dividing by 0.
        const double offset = unison == 1 ? 0.0 : static_cast<double>(u) / (unison - 1) * 2.0 - 1.0;
        // The detune is the distance between the outermost copies: 20 cents puts them at -10 and
        // +10.
        const double hz = baseHz * std::exp2(offset * instrument.m_DetuneCents / 2.0 / 1200.0);
        const double pan = std::clamp(instrument.m_Pan + offset * instrument.m_Spread, -1.0, 1.0);
        // Equal-power panning: the squares of both gains add up to a constant, and the centre
        // gives 0.7071 to each side.
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        UnisonCopy& copy = copies[static_cast<std::size_t>(u)];
        copy.m_LeftGain = static_cast<float>(std::cos(angle)) * unisonGain;
        copy.m_RightGain = static_cast<float>(std::sin(angle)) * unisonGain;
        copy.m_ModulatorIncrement = hz * instrument.m_Fm.m_Ratio / sampleRate * PHASE_PER_CYCLE;
        // The first copy starts every partial at phase 0, so the note begins
        // from silence; later copies start anywhere, or they would all peak together.
        const std::uint32_t startPhase = u == 0 ? 0u : random.NextBits();
        for (const Partial& partial : instrument.m_Partials) {
            // Partials that would come near half the sample rate are left out, as they would fold
            // back as false tones. With a 12-semitone drop the factor is 2, so at 44.1 kHz a 12
            // kHz partial is skipped: 24000 is above 21168.
            if (hz * partial.m_Ratio * highestPitchFactor >= 0.48 * sampleRate) {
                continue;
            }
            Oscillator oscillator;
            oscillator.m_Phase = startPhase;
            oscillator.m_Increment = hz * partial.m_Ratio / sampleRate * PHASE_PER_CYCLE;
            oscillator.m_Amplitude = partial.m_Gain;
            oscillator.m_Decay = DecayFactor(partial.m_DecaySeconds, sampleRate);
            copy.m_Partials.push_back(oscillator);
        }
    }

    const FrequencyModulation& fm = instrument.m_Fm;
    const bool modulated = fm.m_Index > 0.0;
    const double indexDecay = DecayFactor(fm.m_DecaySeconds, sampleRate);
    // The modulation depth is a steady part plus a fading one: a sustain of 0.25 starts at 0.25 +
    // 0.75 = 1 and falls towards 0.25. Without a decay time it stays at 1.
    double indexFading = fm.m_DecaySeconds > 0.0 ? 1.0 - fm.m_Sustain : 0.0;
    const double indexSteady = fm.m_DecaySeconds > 0.0 ? fm.m_Sustain : 1.0;

    const bool pitchDrops = instrument.m_PitchDropSemitones != 0.0;
    const double pitchDecay = DecayFactor(instrument.m_PitchDropSeconds, sampleRate);
    double pitchOffset = instrument.m_PitchDropSemitones;

    double noise = instrument.m_NoiseGain;
    const double noiseDecay = DecayFactor(instrument.m_NoiseDecaySeconds, sampleRate);

    const Filter& filterSettings = instrument.m_Filter;
    StateVariableFilter filterLeft(filterSettings.m_Mode);
    StateVariableFilter filterRight(filterSettings.m_Mode);
    // A key track of 1 doubles the cutoff with each octave, 0 leaves it fixed.
    const double filterBase =
        filterSettings.m_CutoffHz * std::pow(baseHz / MIDDLE_C_HZ, filterSettings.m_KeyTrack);
    const double filterDecay = DecayFactor(filterSettings.m_EnvelopeDecaySeconds, sampleRate);
    double filterOctaves = filterSettings.m_EnvelopeOctaves;

    const float drive = static_cast<float>(instrument.m_Drive);
    const float gain = static_cast<float>(std::pow(10.0, instrument.m_GainDb / 20.0) * note.m_Velocity);
    const float reverbSend = static_cast<float>(instrument.m_ReverbSend);
    const float delaySend = static_cast<float>(instrument.m_DelaySend);

    for (long i = start; i < end; ++i) {
        const long age = i - start;
        // Counting from the note's start makes the first sample tune the filters, whose
        // coefficients are zero until then.
        if (filterSettings.m_Enabled && age % FILTER_UPDATE_SAMPLES == 0) {
            const double cutoff = filterBase * std::exp2(filterOctaves);
            filterLeft.Tune(cutoff, filterSettings.m_Resonance, sampleRate);
            filterRight.Tune(cutoff, filterSettings.m_Resonance, sampleRate);
        }
        // Runs for each sample, not just at updates, because the factor is per sample.
        filterOctaves *= filterDecay;

        const double pitchFactor = pitchDrops ? std::exp2(pitchOffset / 12.0) : 1.0;
        pitchOffset *= pitchDecay;
        const double index = modulated ? fm.m_Index * (indexSteady + indexFading) : 0.0;
        indexFading *= indexDecay;

        float left = 0.0f;
        float right = 0.0f;
        for (UnisonCopy& copy : copies) {
            std::uint32_t modulation = 0;
            if (modulated) {
                const double modulator = Sine(table, copy.m_ModulatorPhase) * index;
                // The index is in radians, so it is divided by 2 pi to get cycles: an index of 1
                // swings the phase by about 0.16 cycle each way.
                modulation = PhaseStep(modulator * (PHASE_PER_CYCLE / (2.0 * std::numbers::pi)));
                // The modulator follows the same pitch factor as the partials, which keeps their
                // frequency ratio, and so the timbre, during a drop.
                copy.m_ModulatorPhase += PhaseStep(copy.m_ModulatorIncrement * pitchFactor);
            }
            float sum = 0.0f;
            for (Oscillator& oscillator : copy.m_Partials) {
                sum += static_cast<float>(oscillator.m_Amplitude) * Sine(table, oscillator.m_Phase + modulation);
                oscillator.m_Phase += PhaseStep(oscillator.m_Increment * pitchFactor);
                oscillator.m_Amplitude *= oscillator.m_Decay;
            }
            left += sum * copy.m_LeftGain;
            right += sum * copy.m_RightGain;
        }
        if (noise > 0.0) {
            // One random value serves both sides, so the noise sits in the centre whatever the
            // instrument's pan.
            const float sample = random.NextSigned() * static_cast<float>(noise);
            left += sample * 0.7071f;
            right += sample * 0.7071f;
            noise *= noiseDecay;
        }
        if (filterSettings.m_Enabled) {
            left = filterLeft.Process(left);
            right = filterRight.Process(right);
        }

        // Applied before the drive, so the distortion eases off as the note fades.
        const float level = envelope.Next();
        left *= level;
        right *= level;
        if (drive > 0.0f) {
            // Dividing by the drive keeps quiet samples near their level and squeezes loud ones:
            // at a drive of 2, 0.1 stays about 0.099 while 1 becomes about 0.49.
            left = Saturate(left * drive) / drive;
            right = Saturate(right * drive) / drive;
        }
        // Gain and velocity come after the drive, so they change the loudness but not the
        // distortion.
        left *= gain;
        right *= gain;

        const auto frame = static_cast<std::size_t>(i);
        buses.m_Dry.m_Left[frame] += left;
        buses.m_Dry.m_Right[frame] += right;
        buses.m_ReverbSend.m_Left[frame] += left * reverbSend;
        buses.m_ReverbSend.m_Right[frame] += right * reverbSend;
        buses.m_DelaySend.m_Left[frame] += left * delaySend;
        buses.m_DelaySend.m_Right[frame] += right * delaySend;
    }
}

} // namespace Synth
