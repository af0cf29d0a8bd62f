#pragma once
/// A shake of a 3-vector value (a scale): it jumps between random offsets
/// around the value it had at the start and settles back on exactly that value.

#include <functional>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/tween/ActionTween.h"

namespace Engine {

/// How a shake moves; every field has a usable default.
struct ShakeOptions {
    /// Largest offset from the start value.
    float strength = 1;
    /// Vibrations per second of the shake's duration.
    int vibrato = 10;
    /// How far, in degrees (0..180), each swing may turn away from straight back.
    float randomness = 90;
    /// The swings shrink to nothing by the end.
    bool fadeOut = true;
};

/// Shakes a Vec3 of an object in its x/y plane (z stays at its start).
class ShakeTween final : public ActionTween {
public:
    using Getter = std::function<Vec3(Object&)>;
    using Setter = std::function<void(Object&, Vec3)>;

    /// The swings are drawn from random at once, so the path does not depend
    /// on when the shake starts.
    ShakeTween(Object& target, Getter get, Setter set, float durationSeconds, const ShakeOptions& options, Random& random);

    /// The target was not destroyed.
    bool TargetAlive() const override { return static_cast<bool>(m_Target); }

protected:
    void Begin() override { m_Start = m_Get(*m_Target); }
    void Apply(float progress) override;

private:
    Handle<Object> m_Target;
    Getter m_Get;
    Setter m_Set;
    Vec3 m_Start;
    /// Offsets visited in turn between the start and the end (both no offset).
    std::vector<Vec3> m_Swings;
};

} // namespace Engine
