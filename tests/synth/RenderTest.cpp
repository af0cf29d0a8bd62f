// Rendering: notes sound at their pitch, loops fold their overhang onto the
// start so the seam is seamless, and the same recipe always gives the same clip.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SoundChecks.h"
#include "synth/Recipe.h"
#include "synth/Renderer.h"
#include "synth/WaveFile.h"

namespace {

using namespace SynthTest;

/// Frequency from the rising zero crossings of a steady stretch.
double MeasureHz(const std::vector<double>& samples, std::size_t first, std::size_t last)
{
    // These hold sample positions. The pitch comes from the distance between the first and last
    // crossing, so whole periods are measured wherever the stretch begins.
    std::size_t firstCrossing = 0;
    std::size_t lastCrossing = 0;
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        // A sample of exactly zero counts as the end of the rise and not as the start of another,
        // so no crossing is counted twice.
        if (samples[i - 1] < 0.0 && samples[i] >= 0.0) {
            if (crossings == 0) {
                firstCrossing = i;
            }
            lastCrossing = i;
            ++crossings;
        }
    }
    // N crossings enclose N - 1 periods. The stretch must hold at least two crossings, because the
    // result divides by the distance between them. Each end is off by less than a sample, which
    // over some 37,900 samples is far below the 0.1 % allowed.
    return (crossings - 1) * Synth::SAMPLE_RATE / static_cast<double>(lastCrossing - firstCrossing);
}

TEST(RenderTest, NotesSoundAtTheirPitch)
{
    const struct {
        const char* m_Pitch;
        double m_Hz;
    } pitches[] = {{"A4", 440.0}, {"C4", 261.626}, {"A2", 110.0}, {"E6", 1318.51}};
    for (const auto& pitch : pitches) {
        SCOPED_TRACE(pitch.m_Pitch);
        const Synth::Recipe recipe = Synth::ParseRecipe(
            std::string(R"({ "tempo": 60, "length": 1, "channels": 1,
                "instruments": { "tone": { "partials": [ { "ratio": 1 } ] } },
                "tracks": [ { "instrument": "tone", "notes": ")") +
                pitch.m_Pitch + R"(:1" } ] })",
            "pitch.json");
        const Synth::Clip clip = Synth::Render(recipe);
        const std::vector<double> samples = Channel(Synth::ToPcm16(clip), 1, 0);
        // The clip is 44100 samples long, and samples 2000 to 40000 leave out the attack and the
        // release. A tolerance of 0.1 % is under two cents, much finer than a semitone.
        EXPECT_NEAR(MeasureHz(samples, 2000, 40000), pitch.m_Hz, pitch.m_Hz * 0.001);
    }
}

// A note held across the end of a four-beat loop, ringing into the reverb
// and the echo.
constexpr const char* HELD_ACROSS_THE_SEAM = R"({ "tempo": 60, "length": 4, "loop": %LOOP%,
    "reverb": { "size": 0.8 }, "delay": { "time": 0.5, "feedback": 0.5 },
    "instruments": { "pad": { "partials": [ { "ratio": 1 }, { "ratio": 2, "gain": 0.3 } ],
        "envelope": { "attack": 0.2, "release": 0.5 }, "reverb": 0.5, "delay": 0.3 } },
    "tracks": [ { "instrument": "pad", "notes": "r:3 A3:2" } ] })";

Synth::Clip RenderHeldNote(bool loop)
{
    std::string text = HELD_ACROSS_THE_SEAM;
    // The 6 is the length of %LOOP%. The placeholder stands without quotes, so true or false lands
    // as a JSON boolean.
    text.replace(text.find("%LOOP%"), 6, loop ? "true" : "false");
    return Synth::Render(Synth::ParseRecipe(text, "held.json"));
}

TEST(RenderTest, LoopFoldsItsOverhangOntoTheStart)
{
    const Synth::Clip looped = RenderHeldNote(true);
    const Synth::Clip once = RenderHeldNote(false);
    // The note starts at beat 3 and is held to beat 5, one second past the end. The clip must
    // still be four seconds long, looped or not.
    ASSERT_EQ(looped.Frames(), std::size_t{4 * 44100});
    ASSERT_EQ(once.Frames(), looped.Frames());
    const std::vector<std::int16_t> loopedPcm = Synth::ToPcm16(looped);
    const std::vector<std::int16_t> oncePcm = Synth::ToPcm16(once);

    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const std::vector<double> samples = Channel(loopedPcm, 2, c);
        const std::size_t n = samples.size();
        // About 5 ms, long enough to show how steeply the wave moves just before the seam.
        const std::size_t edge = 220;
        // The step from the last sample back to the first may be at most half as large again as
        // the steps leading up to it.
        EXPECT_LE(std::abs(samples[0] - samples[n - 1]), 1.5 * LargestStep(samples, n - edge, n));
        // The folded part of the hold fills the first second, so the half second measured here
        // lies inside it.
        EXPECT_GT(RmsDb(samples, 0, 22050), -30.0) << "the held note goes on after the seam";
        EXPECT_LT(RmsDb(Channel(oncePcm, 2, c), 0, 22050), -90.0) << "without the loop the start is silent";
    }
}

TEST(RenderTest, SameRecipeSameClip)
{
    // Noise, detuned unison voices and spread are all in use, as these are where two renders could
    // differ. Both run in one process from one recipe, so state left over from the first would
    // show in the second.
    const Synth::Recipe recipe = Synth::ParseRecipe(R"({ "length": 2,
        "reverb": {}, "instruments": { "hat": { "noise": { "gain": 1 }, "unison": 3, "reverb": 0.5,
            "partials": [ { "ratio": 1 } ], "detune": 20, "spread": 1 } },
        "tracks": [ { "instrument": "hat", "notes": "C5:0.5 D5" } ] })",
                                                    "same.json");
    EXPECT_EQ(Synth::ToPcm16(Synth::Render(recipe)), Synth::ToPcm16(Synth::Render(recipe)));
}

} // namespace
