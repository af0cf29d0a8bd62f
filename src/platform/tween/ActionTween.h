#pragma once
/// A tween that applies an eased progress 0..1 to its target every step: the
/// generic typed core (a value read and written through a target held by
/// Handle) and the base of other kinds such as shakes.

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/tween/TweenNode.h"

namespace Engine {

/// A tween as a function of normalized time: Begin reads the start, Apply
/// shows the eased progress (0 the start, 1 the end; Back and Elastic pass
/// beyond both).
class ActionTween : public TweenNode {
public:
    /// A round lasts durationSeconds (a negative or not-a-number duration
    /// counts as 0: the tween jumps to its end).
    explicit ActionTween(float durationSeconds) : m_DurationSeconds(durationSeconds > 0 ? durationSeconds : 0.0f) {}

    /// The duration given at construction.
    double RoundDuration() const override { return m_DurationSeconds; }

protected:
    /// Shows the progress on the target; called only while the target exists.
    virtual void Apply(float progress) = 0;

    StepResult PlayRound(std::int64_t round, double seconds, FinishedNodes& finished) override;
    bool BeginNextRound() override { return TargetAlive(); }
    bool RestoreStart() override;

private:
    float m_DurationSeconds;
};

/// Interpolates a value of Target from where it is when the tween starts to a
/// fixed end. Value needs Engine::Lerp (float, Vec2, Vec3, Color).
template <class Target, class Value>
class PropertyTween final : public ActionTween {
public:
    using Getter = std::function<Value(Target&)>;
    using Setter = std::function<void(Target&, const Value&)>;

    /// Holds target by Handle; get and set are called only while it exists.
    PropertyTween(Target& target, Getter get, Setter set, Value to, float durationSeconds)
        : ActionTween(durationSeconds)
        , m_Target(&target)
        , m_Get(std::move(get))
        , m_Set(std::move(set))
        , m_From(to)
        , m_To(to)
    {
    }

    /// The target was not destroyed.
    bool TargetAlive() const override { return static_cast<bool>(m_Target); }

protected:
    void Begin() override { m_From = m_Get(*m_Target); }
    void Apply(float progress) override
    {
        // The ends are set exactly: from + (to - from) * 1 can round away from to.
        if (progress == 0)
            m_Set(*m_Target, m_From);
        else if (progress == 1)
            m_Set(*m_Target, m_To);
        else
            m_Set(*m_Target, Lerp(m_From, m_To, progress));
    }

private:
    Handle<Target> m_Target;
    Getter m_Get;
    Setter m_Set;
    Value m_From;
    Value m_To;
};

} // namespace Engine
