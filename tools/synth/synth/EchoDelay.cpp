/*
 * Mixes echoes into the output from two circular delay lines that share m_Index. Each slot is read
 * before it is overwritten, which makes the delay one full line length.
 */
#include "synth/EchoDelay.h"

#include <algorithm>
#include <cmath>

namespace Synth {

EchoDelay::EchoDelay(const Delay& settings, double beatSeconds, double sampleRate)
    : m_Left(static_cast<std::size_t>(std::max(1L, std::lround(settings.m_TimeBeats * beatSeconds * sampleRate))),
             0.0f),
      m_Right(m_Left.size(), 0.0f),
      m_Feedback(static_cast<float>(settings.m_Feedback)),
      m_Damping(static_cast<float>(settings.m_Damping)),
      m_Level(static_cast<float>(settings.m_Level)),
      m_PingPong(settings.m_PingPong)
{
}

double EchoDelay::TailSeconds(const Delay& settings, double beatSeconds)
{
    const double echoSeconds = settings.m_TimeBeats * beatSeconds;
    if (settings.m_Feedback <= 0.0) {
        return echoSeconds;
    }
    // Counts the passes until the echo has dropped by 60 dB, a factor of 1000: feedback 0.5 gives
    // 3 / 0.301, about 10. Feedback must be below 1 for the logarithm to be negative.
    const double repeats = 3.0 / -std::log10(settings.m_Feedback);
    // Ping-pong echoes travel through both lines before they repeat on a side.
    return echoSeconds * (repeats + 1.0) * (settings.m_PingPong ? 2.0 : 1.0);
}

void EchoDelay::Process(const std::vector<float>& inputLeft, const std::vector<float>& inputRight,
                        std::vector<float>& outputLeft, std::vector<float>& outputRight)
{
    for (std::size_t i = 0; i < inputLeft.size(); ++i) {
        const float left = m_Left[m_Index];
        const float right = m_Right[m_Index];
        // A one-pole low-pass in the feedback path: damping 0 passes everything, and higher values
        // dull each repeat further. The output takes the unfiltered `left`.
        m_StoreLeft += (1.0f - m_Damping) * (left - m_StoreLeft);
        m_StoreRight += (1.0f - m_Damping) * (right - m_StoreRight);
        if (m_PingPong) {
            m_Left[m_Index] = (inputLeft[i] + inputRight[i]) * 0.5f + m_StoreRight * m_Feedback;
            // Only the left line receives input, so echoes start left and then alternate sides.
            m_Right[m_Index] = m_StoreLeft * m_Feedback;
        } else {
            m_Left[m_Index] = inputLeft[i] + m_StoreLeft * m_Feedback;
            m_Right[m_Index] = inputRight[i] + m_StoreRight * m_Feedback;
        }
        m_Index = m_Index + 1 == m_Left.size() ? 0 : m_Index + 1;
        // Adds to what the output holds; both outputs need at least the input's length.
        outputLeft[i] += left * m_Level;
        outputRight[i] += right * m_Level;
    }
}

} // namespace Synth
