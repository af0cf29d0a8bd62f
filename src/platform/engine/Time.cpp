/*
 * Derives game time and real time from one attached clock; BeginFrame fixes the frame's values,
 * while RealTimePrecise reads the clock afresh.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/Clock.h"

namespace Engine {

namespace {
const SystemWallClock SYSTEM_WALL_CLOCK;
} // namespace

double Time::RealTimePrecise() const
{
    return m_Clock ? m_Clock->NowSeconds() - m_StartReading : 0;
}

float Time::RealtimeSinceStartup() const
{
    return static_cast<float>(RealTimePrecise());
}

std::chrono::system_clock::time_point Time::UtcNow() const
{
    return (m_WallClock ? *m_WallClock : static_cast<const WallClock&>(SYSTEM_WALL_CLOCK)).NowUtc();
}

void Time::Attach(const Clock& clock)
{
    m_Clock = &clock;
    m_StartReading = m_LastReading = clock.NowSeconds();
}

void Time::BeginFrame()
{
    // Attach must have run first, since m_Clock starts out null.
    const double clockNow = m_Clock->NowSeconds();
    // After a pause of 2 seconds the step is 1/3; a clock that went back gives 0.
    m_DeltaTime = std::clamp(clockNow - m_LastReading, 0.0, MAXIMUM_DELTA_SECONDS);
    m_LastReading = clockNow;
    m_UnscaledTime = clockNow - m_StartReading;
    m_GameTime += m_DeltaTime * m_TimeScale;
    ++m_FrameCount;
}

} // namespace Engine
