#pragma once
/// Sources of time. Real time (seconds since an arbitrary start) drives the
/// frame; the wall clock gives the date and time in UTC. Desktop runs read
/// the system's clocks; tests and headless runs use manual clocks that the
/// caller moves.

#include <chrono>

namespace Engine {

/// Seconds of real time since an arbitrary start.
class Clock {
public:
    virtual ~Clock() = default;
    /// The present reading in seconds; never goes backwards.
    virtual double NowSeconds() const = 0;
};

/// The system's steady clock, counted from construction.
class SystemClock final : public Clock {
public:
    /// Seconds since this clock was made.
    double NowSeconds() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    }

private:
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};

/// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    /// Seconds advanced so far.
    double NowSeconds() const override { return m_Now; }
    /// Moves the clock forward.
    void Advance(double seconds) { m_Now += seconds; }

private:
    double m_Now = 0;
};

/// The date and time in UTC, for rules that span runs and hours (an advert
/// that is usable for four hours after it was loaded).
class WallClock {
public:
    virtual ~WallClock() = default;
    /// The present moment.
    virtual std::chrono::system_clock::time_point NowUtc() const = 0;
};

/// The system's clock.
class SystemWallClock final : public WallClock {
public:
    /// The system's present time.
    std::chrono::system_clock::time_point NowUtc() const override { return std::chrono::system_clock::now(); }
};

/// A wall clock that shows a set moment until it is moved.
class ManualWallClock final : public WallClock {
public:
    /// 2026-01-01 00:00:00 UTC: a fixed start keeps test output the same on every run.
    static constexpr std::chrono::sys_seconds DEFAULT_START{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}};

    explicit ManualWallClock(std::chrono::system_clock::time_point start = DEFAULT_START) : m_Now(start) {}
    /// The moment set.
    std::chrono::system_clock::time_point NowUtc() const override { return m_Now; }
    /// Shows a new moment.
    void Set(std::chrono::system_clock::time_point moment) { m_Now = moment; }
    /// Moves the moment forward (or back, with a negative duration).
    void Advance(std::chrono::system_clock::duration duration) { m_Now += duration; }

private:
    std::chrono::system_clock::time_point m_Now;
};

} // namespace Engine
