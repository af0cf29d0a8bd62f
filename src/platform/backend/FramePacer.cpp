#include "platform/backend/FramePacer.h"

#include <algorithm>

namespace Engine {

FramePacer::TimePoint FramePacer::NextFrame(TimePoint frameStart, int framesPerSecond)
{
    const int rate = std::max(1, framesPerSecond);
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // Waking up always takes a little; a frame that started later than half a
    // period after it was due anchors the schedule at its own start.
    if (rate != m_Rate || frameStart - m_Due > period / 2)
        m_Due = frameStart;
    m_Rate = rate;
    m_Due += period;
    return m_Due;
}

} // namespace Engine
