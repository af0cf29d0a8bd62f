// The note envelope rises, settles and dies away without a jump anywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "synth/AdsrEnvelope.h"

namespace {

// Times are in seconds. m_GateSeconds is how long the note is held before its release begins, so
// the gate and the release together make the envelope's full length.
struct EnvelopeCase {
    const char* m_Name;
    Synth::Envelope m_Settings;
    double m_GateSeconds;
};

// The third case lets go at 0.05 s, inside a 0.2 s attack, and so takes the branch for notes that
// never reach the top. The others outlast attack plus decay and are checked at their sustain
// level.
const EnvelopeCase ENVELOPE_CASES[] = {
    {"full shape", {0.01, 0.1, 0.5, 0.2}, 0.5},
    {"edges of zero length", {0.0, 0.0, 0.3, 0.0}, 0.05},
    {"released during the attack", {0.2, 0.1, 0.8, 0.1}, 0.05},
    {"percussive", {0.001, 0.3, 0.0, 0.05}, 0.5},
};

TEST(AdsrEnvelopeTest, RisesSettlesAndEndsAtSilenceWithoutJumps)
{
    constexpr double RATE = 44100.0;
    // 1 ms linear attack, or the 5 ms shortest fall at its steepest.
    constexpr double MAX_STEP = 0.025;
    for (const EnvelopeCase& shape : ENVELOPE_CASES) {
        SCOPED_TRACE(shape.m_Name);
        const Synth::Envelope& settings = shape.m_Settings;
        const long gate = std::lround(shape.m_GateSeconds * RATE);
        Synth::AdsrEnvelope envelope(settings, gate, RATE);
        // A release shorter than 5 ms counts as 5 ms. For the full shape the gate is 22050 samples
        // and the release 8820, 30870 in all.
        const long release = std::lround(std::max(settings.m_ReleaseSeconds, 0.005) * RATE);
        ASSERT_EQ(envelope.LengthSamples(), gate + release);

        std::vector<double> levels;
        // Ten samples past the end are read so that levels[gate + release] exists and the silence
        // after the note is checked for steps too.
        for (long i = 0; i < envelope.LengthSamples() + 10; ++i) {
            levels.push_back(envelope.Next());
        }
        // Starting from silence makes the first sample count as a step, so an envelope that opens
        // above zero by more than MAX_STEP fails.
        double previous = 0.0;
        double largestStep = 0.0;
        for (double level : levels) {
            EXPECT_GE(level, 0.0);
            EXPECT_LE(level, 1.0);
            largestStep = std::max(largestStep, std::abs(level - previous));
            previous = level;
        }
        EXPECT_LE(largestStep, MAX_STEP);
        EXPECT_EQ(levels[static_cast<std::size_t>(gate + release)], 0.0) << "silent once released";
        // With a sustain of zero the note may already be silent when the gate closes, and then
        // there is no fall to measure.
        if (levels[static_cast<std::size_t>(gate) - 1] > 0.0) {
            EXPECT_GT(levels[static_cast<std::size_t>(gate + release) - 2], 0.0) << "release lasts its full time";
        }

        const double attack = std::max(settings.m_AttackSeconds, 0.001);
        const double decay = std::max(settings.m_DecaySeconds, 0.005);
        if (shape.m_GateSeconds > attack + decay) {
            // Two samples of slack cover rounding at the stage edges. With zero-length edges,
            // 0.006 s is 264.6 samples, so index 267 is read.
            const auto settled = static_cast<std::size_t>(std::lround((attack + decay) * RATE)) + 2;
            EXPECT_NEAR(levels[settled], settings.m_Sustain, 1e-6);
            EXPECT_NEAR(levels[static_cast<std::size_t>(gate) - 1], settings.m_Sustain, 1e-6);
            EXPECT_NEAR(*std::max_element(levels.begin(), levels.end()), 1.0, 1e-6);
        } else {
            EXPECT_LT(*std::max_element(levels.begin(), levels.end()), 1.0) << "released before the top";
        }
    }
}

} // namespace
