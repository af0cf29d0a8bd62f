#pragma once
/// The runtime's time of the current frame: game time (scaled, with a capped
/// step), unscaled time (real seconds since start-up) and real time since
/// start-up, all from one clock, plus the frame count and the UTC wall clock.

#include <chrono>
#include <cstdint>

namespace Engine {

class Clock;
class WallClock;

class Time {
public:
    /// Game time in seconds: advances by the frame's duration times the time
    /// scale, each frame's step capped at MAXIMUM_DELTA_SECONDS.
    float GameTime() const { return static_cast<float>(m_GameTime); }
    /// Real seconds from start-up to the start of this frame, not affected by
    /// the time scale and not capped: time spent in the background counts.
    float UnscaledTime() const { return static_cast<float>(m_UnscaledTime); }
    /// Real time since start-up, read from the clock (changes within a frame on a real clock).
    float RealtimeSinceStartup() const;
    /// Duration of this frame in game time.
    float DeltaTime() const { return static_cast<float>(m_DeltaTime * m_TimeScale); }
    /// Duration of this frame ignoring the time scale, capped like game time's
    /// step so that per-frame motion (a scroll's inertia) never jumps after a pause.
    float UnscaledDeltaTime() const { return static_cast<float>(m_DeltaTime); }
    /// Frames begun since start-up; the first frame is 1.
    std::int64_t FrameCount() const { return m_FrameCount; }

    /// How fast game time runs against real time (1: equal, 0: stopped; never negative).
    float TimeScale() const { return static_cast<float>(m_TimeScale); }
    /// Sets the time scale; a negative value stops game time.
    void SetTimeScale(float scale) { m_TimeScale = scale < 0 ? 0 : scale; }

    /// Longest frame step taken into game time; a longer pause (a debugger, a
    /// suspended app) does not make game time jump.
    static constexpr double MAXIMUM_DELTA_SECONDS = 1.0 / 3.0;

    /// Game time and real time in double precision, for waits that must not
    /// drift over a long run.
    double GameTimePrecise() const { return m_GameTime; }
    /// Real time since start-up in double precision.
    double RealTimePrecise() const;

    /// The present date and time in UTC, from the wall clock in use.
    std::chrono::system_clock::time_point UtcNow() const;
    /// Replaces the wall clock (tests put a manual one in place); nullptr goes
    /// back to the system's. Not owned: it must outlive its use here.
    void SetWallClock(const WallClock* clock) { m_WallClock = clock; }

private:
    friend class Runtime;
    /// Reads time from this clock, counting from its present reading.
    void Attach(const class Clock& clock);
    /// Starts a frame at the clock's present reading.
    void BeginFrame();

    const Clock* m_Clock = nullptr;
    const WallClock* m_WallClock = nullptr;
    double m_StartReading = 0;
    double m_LastReading = 0;
    double m_GameTime = 0;
    double m_UnscaledTime = 0;
    double m_DeltaTime = 0;
    double m_TimeScale = 1;
    std::int64_t m_FrameCount = 0;
};

} // namespace Engine
