// Every clip the game ships, rendered from its recipe and checked the way a
// listener would: length, loudness, clean start and end, no gaps, no offset,
// and a loop that comes round without a click.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SoundChecks.h"
#include "synth/Recipe.h"
#include "synth/Renderer.h"
#include "synth/WaveFile.h"

namespace {

using namespace SynthTest;

struct ShippedClip {
    const char* m_Recipe;
    double m_MinSeconds;
    double m_MaxSeconds;
    bool m_Loop;
    double m_MinPeakDb;
    double m_MaxPeakDb;
    double m_MinRmsDb;
    double m_MaxRmsDb;
};

void PrintTo(const ShippedClip& clip, std::ostream* out)
{
    *out << clip.m_Recipe;
}

// Music sits around -20 dBFS RMS; effects peak near -3 dBFS so they stand out
// over it. Nothing may reach -1 dBFS.
const ShippedClip SHIPPED_CLIPS[] = {
    {"Bgm/bgm.json", 28.0, 32.0, true, -12.0, -1.0, -21.5, -18.5},
    {"Sfx/Click.json", 0.08, 0.15, false, -3.5, -2.5, -30.0, -10.0},
    {"Sfx/Completed.json", 1.7, 2.3, false, -3.5, -2.5, -30.0, -10.0},
    {"Sfx/sfx_button_tap.json", 0.04, 0.08, false, -3.5, -2.5, -30.0, -10.0},
};

constexpr double SILENCE_DB = -60.0;

class ShippedSoundTest : public ::testing::TestWithParam<ShippedClip> {};

TEST_P(ShippedSoundTest, SoundsLikeAFinishedClip)
{
    const ShippedClip& expected = GetParam();
    const Synth::Recipe recipe = Synth::LoadRecipe(std::string(PIECEWISE_SOUND_RECIPE_DIR) + "/" + expected.m_Recipe);
    const Synth::Clip clip = Synth::Render(recipe);
    const std::vector<std::int16_t> pcm = Synth::ToPcm16(clip);
    const double rate = Synth::SAMPLE_RATE;

    const double seconds = static_cast<double>(clip.Frames()) / rate;
    EXPECT_GE(seconds, expected.m_MinSeconds);
    EXPECT_LE(seconds, expected.m_MaxSeconds);
    EXPECT_EQ(recipe.m_Loop, expected.m_Loop);
    if (expected.m_Loop) {
        EXPECT_EQ(clip.m_Channels, 2) << "music is stereo";
    }

    const double peakDb = PeakDb(pcm);
    EXPECT_LT(peakDb, -1.0) << "no sample may reach -1 dBFS, let alone clip";
    EXPECT_GE(peakDb, expected.m_MinPeakDb);
    EXPECT_LE(peakDb, expected.m_MaxPeakDb);

    const std::size_t window = static_cast<std::size_t>(0.02 * rate);
    const std::size_t hop = window / 2;
    for (int c = 0; c < clip.m_Channels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const std::vector<double> samples = Channel(pcm, clip.m_Channels, c);
        const std::size_t n = samples.size();

        const double rmsDb = RmsDb(samples, 0, n);
        EXPECT_GE(rmsDb, expected.m_MinRmsDb);
        EXPECT_LE(rmsDb, expected.m_MaxRmsDb);
        EXPECT_LT(std::abs(Mean(samples)), 1e-3) << "DC offset";

        // Sound from the first few milliseconds, with no silent hole until it
        // has died away (music never dies away).
        std::size_t firstAudible = 0;
        while (firstAudible < n && Db(std::abs(samples[firstAudible])) < SILENCE_DB) {
            ++firstAudible;
        }
        EXPECT_LT(static_cast<double>(firstAudible) / rate, 0.005) << "late start";
        std::size_t lastAudibleWindow = 0;
        for (std::size_t start = 0; start + window <= n; start += hop) {
            if (RmsDb(samples, start, window) > SILENCE_DB) {
                lastAudibleWindow = start;
            }
        }
        if (expected.m_Loop) {
            EXPECT_GE(lastAudibleWindow + window + hop, n) << "music falls silent before its end";
        }
        for (std::size_t start = 0; start < lastAudibleWindow; start += hop) {
            EXPECT_GT(RmsDb(samples, start, window), SILENCE_DB) << "silent gap at " << start / rate << " s";
        }

        const std::size_t edge = static_cast<std::size_t>(0.005 * rate);
        if (expected.m_Loop) {
            // Across the seam the wave must go on as it does just before it:
            // no jump in value, no kink in slope.
            const double largestStep = LargestStep(samples, n - edge, n);
            double largestBend = 0.0;
            for (std::size_t i = n - edge + 1; i + 1 < n; ++i) {
                largestBend = std::max(largestBend, std::abs(samples[i + 1] - 2.0 * samples[i] + samples[i - 1]));
            }
            EXPECT_LE(std::abs(samples[0] - samples[n - 1]), 1.5 * largestStep) << "jump at the loop seam";
            EXPECT_LE(std::abs((samples[1] - samples[0]) - (samples[n - 1] - samples[n - 2])), 1.5 * largestBend)
                << "kink at the loop seam";
        } else {
            EXPECT_LT(RmsDb(samples, n - edge, edge), -40.0) << "cut off at the end instead of fading";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ShippedSoundTest, ::testing::ValuesIn(SHIPPED_CLIPS),
                         [](const ::testing::TestParamInfo<ShippedClip>& info) {
                             std::string name = info.param.m_Recipe;
                             name = name.substr(name.find('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

} // namespace
