/*
 * Loads and renders a recipe, writes the clip and then measures it. Peak and RMS come from the
 * same 16-bit conversion the writer uses, so they include its rounding and clamping. The write
 * comes first, so a failed one throws before any summary exists.
 */
#include "synth/RenderFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "synth/Recipe.h"
#include "synth/Renderer.h"
#include "synth/WaveFile.h"

namespace Synth {

namespace {

// The floor turns a level of 0 into -240 dB instead of minus infinity.
double ToDb(double level)
{
    return 20.0 * std::log10(std::max(level, 1e-12));
}

} // namespace

ClipSummary RenderFile(const std::filesystem::path& recipePath, const std::filesystem::path& outputPath)
{
    const Clip clip = Render(LoadRecipe(recipePath));
    WriteWave(outputPath, clip);

    const std::vector<std::int16_t> pcm = ToPcm16(clip);
    int peak = 0;
    double sum = 0.0;
    for (std::int16_t sample : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        sum += static_cast<double>(sample) * sample;
    }
    ClipSummary summary;
    summary.m_Channels = clip.m_Channels;
    summary.m_DurationSeconds = static_cast<double>(clip.Frames()) / SAMPLE_RATE;
    summary.m_PeakDb = ToDb(peak / 32768.0);
    summary.m_RmsDb = ToDb(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(pcm.size(), 1))) / 32768.0);
    return summary;
}

} // namespace Synth
