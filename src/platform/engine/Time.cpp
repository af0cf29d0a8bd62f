#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/Clock.h"

namespace Engine {

double Time::RealTimePrecise() const
{
    return m_Clock ? m_Clock->NowSeconds() - m_StartReading : 0;
}

float Time::RealtimeSinceStartup() const
{
    return static_cast<float>(RealTimePrecise());
}

void Time::Attach(const Clock& clock)
{
    m_Clock = &clock;
    m_StartReading = m_LastReading = clock.NowSeconds();
}

void Time::BeginFrame()
{
    const double clockNow = m_Clock->NowSeconds();
    m_DeltaTime = std::clamp(clockNow - m_LastReading, 0.0, MAXIMUM_DELTA_SECONDS);
    m_LastReading = clockNow;
    m_UnscaledTime += m_DeltaTime;
    m_GameTime += m_DeltaTime * m_TimeScale;
    ++m_FrameCount;
}

} // namespace Engine
