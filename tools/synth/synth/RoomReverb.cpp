/*
 * Feeds the sum of both send channels through two sets of delay lines and adds the result to the
 * outputs. In each set the combs run in parallel and build the decay, and the all-passes then run
 * in series to smear it. The stereo image comes from the right side's longer lines and the final
 * cross-mix. The lines keep their contents between calls, so the samples must arrive in order.
 */
#include "synth/RoomReverb.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Synth {

namespace {

/// Delay lengths in samples at 44.1 kHz, chosen mutually prime-ish so the
/// combs do not ring together.
constexpr std::array<int, 8> COMB_LENGTHS = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> ALL_PASS_LENGTHS = {556, 441, 341, 225};
/// Extra length of the right side's lines, for a wide image.
constexpr int STEREO_OFFSET = 23;
constexpr float INPUT_GAIN = 0.015f;
constexpr float WET_GAIN = 3.0f;
constexpr float ALL_PASS_FEEDBACK = 0.5f;

// Sizes from 0 to 1 give 0.7 to 0.98. The result must stay below 1, or the combs would never die
// away and the tail length would lose its meaning.
double FeedbackFor(const Reverb& settings)
{
    return settings.m_Size * 0.28 + 0.7;
}

// At 48 kHz a length of 1116 becomes 1215. The minimum of 1 keeps the first read of a line inside
// its buffer.
std::size_t Scaled(int length, double sampleRate)
{
    return static_cast<std::size_t>(std::max(1L, std::lround(length * sampleRate / 44100.0)));
}

} // namespace

// Width splits the wet level between a side's own output and the opposite one: at 1 nothing
// crosses over, at 0 both shares are equal and the reverb is mono.
RoomReverb::RoomReverb(const Reverb& settings, double sampleRate)
    : m_Feedback(static_cast<float>(FeedbackFor(settings))),
      m_Damping(static_cast<float>(settings.m_Damping * 0.4)),
      m_WetSame(static_cast<float>(settings.m_Level * WET_GAIN * (settings.m_Width / 2.0 + 0.5))),
      m_WetCross(static_cast<float>(settings.m_Level * WET_GAIN * ((1.0 - settings.m_Width) / 2.0)))
{
    for (int length : COMB_LENGTHS) {
        m_Left.m_Combs.push_back({std::vector<float>(Scaled(length, sampleRate), 0.0f)});
        m_Right.m_Combs.push_back({std::vector<float>(Scaled(length + STEREO_OFFSET, sampleRate), 0.0f)});
    }
    for (int length : ALL_PASS_LENGTHS) {
        m_Left.m_AllPasses.push_back({std::vector<float>(Scaled(length, sampleRate), 0.0f)});
        m_Right.m_AllPasses.push_back({std::vector<float>(Scaled(length + STEREO_OFFSET, sampleRate), 0.0f)});
    }
}

double RoomReverb::TailSeconds(const Reverb& settings, double sampleRate)
{
    // The longest comb loses -20*log10(feedback) dB per pass; the damping only
    // shortens this, so it is a safe bound.
    const double passSeconds = Scaled(COMB_LENGTHS.back() + STEREO_OFFSET, sampleRate) / sampleRate;
    // At size 0.5 the feedback is 0.84, a loss of about 1.51 dB per pass; 60 dB then takes about
    // 39.6 passes of 37 ms, some 1.47 s at 44.1 kHz.
    const double lossPerPassDb = -20.0 * std::log10(FeedbackFor(settings));
    return 60.0 / lossPerPassDb * passSeconds;
}

float RoomReverb::ProcessSide(Side& side, float input) const
{
    float sum = 0.0f;
    for (Comb& comb : side.m_Combs) {
        // The slot is read before it is overwritten, so the delay equals the buffer's length.
        const float delayed = comb.m_Buffer[comb.m_Index];
        // A one-pole low-pass inside the feedback path: each pass loses more treble, so high
        // frequencies die away sooner.
        comb.m_Store = delayed * (1.0f - m_Damping) + comb.m_Store * m_Damping;
        comb.m_Buffer[comb.m_Index] = input + comb.m_Store * m_Feedback;
        comb.m_Index = comb.m_Index + 1 == comb.m_Buffer.size() ? 0 : comb.m_Index + 1;
        sum += delayed;
    }
    for (AllPass& pass : side.m_AllPasses) {
        const float delayed = pass.m_Buffer[pass.m_Index];
        pass.m_Buffer[pass.m_Index] = sum + delayed * ALL_PASS_FEEDBACK;
        pass.m_Index = pass.m_Index + 1 == pass.m_Buffer.size() ? 0 : pass.m_Index + 1;
        // The stored value above needs the old `sum`, so it is replaced only now.
        sum = delayed - sum;
    }
    return sum;
}

void RoomReverb::Process(const std::vector<float>& inputLeft, const std::vector<float>& inputRight,
                         std::vector<float>& outputLeft, std::vector<float>& outputRight)
{
    for (std::size_t i = 0; i < inputLeft.size(); ++i) {
        const float input = (inputLeft[i] + inputRight[i]) * INPUT_GAIN;
        const float left = ProcessSide(m_Left, input);
        const float right = ProcessSide(m_Right, input);
        outputLeft[i] += left * m_WetSame + right * m_WetCross;
        outputRight[i] += right * m_WetSame + left * m_WetCross;
    }
}

} // namespace Synth
