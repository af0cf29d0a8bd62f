#pragma once
/// Sources of real time. Desktop runs read the system's steady clock; tests and
/// headless runs use a manual clock that the caller steps.

#include <chrono>

namespace Engine {

/// Seconds of real time since an arbitrary start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowSeconds() const = 0;
};

/// The system's steady clock, counted from construction.
class SystemClock final : public Clock {
public:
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
    double NowSeconds() const override { return m_Now; }
    void Advance(double seconds) { m_Now += seconds; }

private:
    double m_Now = 0;
};

} // namespace Engine
