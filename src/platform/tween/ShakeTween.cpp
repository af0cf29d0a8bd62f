/*
 * Draws a list of x/y offsets in the constructor and, on each Apply, writes the start value plus a
 * point interpolated along that list. Begin has to store m_Start before Apply runs, since both the
 * offsets and the final reset build on it.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ShakeTween::ShakeTween(Object& target, Getter get, Setter set, float durationSeconds, const ShakeOptions& options,
                       Random& random)
    : ActionTween(durationSeconds)
    , m_Target(&target)
    , m_Get(std::move(get))
    , m_Set(std::move(set))
{
    // At least one swing, even for zero vibrato or duration; 10 per second over 0.25 s gives
    // lround(2.5) = 3.
    const int count = std::max(1, static_cast<int>(std::lround(std::max(options.vibrato, 0) * RoundDuration())));
    const float spread = std::clamp(options.randomness, 0.0f, 180.0f);
    float angle = random.Range(0.0f, 360.0f);
    m_Swings.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            angle += 180 + random.Range(-spread, spread);
        // Fading three swings of strength 1 gives 1, 2/3 and 1/3; the closing segment covers the
        // rest.
        const float amplitude = options.fadeOut ? options.strength * static_cast<float>(count - i) / static_cast<float>(count)
                                                : options.strength;
        const float radians = angle * DEG_TO_RAD;
        m_Swings.push_back(Vec3{std::cos(radians), std::sin(radians), 0} * amplitude);
    }
}

void ShakeTween::Apply(float progress)
{
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    if (clamped == 0 || clamped == 1) {
        m_Set(*m_Target, m_Start);
        return;
    }
    // Segments: start -> swing 1 -> ... -> swing n -> start.
    const float segments = static_cast<float>(m_Swings.size() + 1);
    const float position = clamped * segments;
    const auto segment = static_cast<size_t>(position);
    const float within = position - static_cast<float>(segment);
    // With 3 swings, progress 0.375 is position 1.5: halfway from swing 1 to swing 2.
    const auto offsetAt = [this](size_t point) { return point == 0 || point > m_Swings.size() ? Vec3{} : m_Swings[point - 1]; };
    m_Set(*m_Target, m_Start + Lerp(offsetAt(segment), offsetAt(segment + 1), within));
}

} // namespace Engine
