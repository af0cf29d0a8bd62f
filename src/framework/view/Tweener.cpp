/*
 * Turns elapsed real time into progress and provides the easing curves that shape it. Play records
 * the start time, and each Update goes through UpdateProgress, which hands the elapsed fraction to
 * ApplyProgress and calls Stop at the end. The base applies no curve itself: a derived class
 * fetches one with GetEasingFunction and calls it from ApplyProgress. The curves are pure
 * functions without shared state, and most do not clamp their input.
 */
#include "framework/view/Tweener.h"

#include <cmath>

#include "platform/engine/Runtime.h"

namespace Orvel::View {

namespace {

constexpr float PI_F = 3.14159265358979f;
// Back overshoot 1.70158, and 1.70158 x 1.525 for in-out; each appears with its value plus one.
constexpr float BACK_OVERSHOOT = 1.70158f;
constexpr float BACK_OVERSHOOT_PLUS_ONE = 2.70158f;
constexpr float BACK_IN_OUT_OVERSHOOT = 2.5949094f;
constexpr float BACK_IN_OUT_OVERSHOOT_PLUS_ONE = 3.5949094f;
constexpr float ELASTIC_PERIOD = 0.3f;
// A quarter of ELASTIC_PERIOD, which puts the wave at an extreme when its argument is 0.
constexpr float ELASTIC_SHIFT = 0.075f;
// This is 2.75 squared, so the first bounce parabola reaches exactly 1 at 1 / 2.75.
constexpr float BOUNCE_FACTOR = 7.5625f;

// A sine that repeats every 0.3: it is -1 at v = 0, 0 at 0.075 and 1 at 0.15. The elastic curves
// multiply it by a power of two that makes it grow or die away.
float ElasticWave(float v)
{
    return std::sin((v - ELASTIC_SHIFT) * (2 * PI_F) / ELASTIC_PERIOD);
}

} // namespace

void Tweener::Play()
{
    m_IsPlaying = true;
    // Only the start time is stored. The duration is read anew on each update, so changing it
    // during a run rescales the progress at once.
    m_StartTime = GetRuntime().GetTime().RealtimeSinceStartup();
}

void Tweener::Stop(bool callback)
{
    // Cleared before the callback, so that OnEndAnimation can call Play and the new run survives.
    m_IsPlaying = false;
    if (callback)
        OnEndAnimation();
}

void Tweener::Update()
{
    UpdateProgress();
}

void Tweener::UpdateProgress()
{
    if (!m_IsPlaying)
        return;
    // A run without length (none, negative or not a number) is complete at once;
    // dividing by it would give no progress value and the run would never end.
    if (!(m_AnimationDuration > 0)) {
        ApplyProgress(1);
        Stop(true);
        return;
    }
    float elapsed = GetRuntime().GetTime().RealtimeSinceStartup() - m_StartTime;
    // The cap makes the last fraction exactly 1 however late the frame is: 0.6 s into a 0.5 s run
    // still gives 0.5 / 0.5.
    if (elapsed >= m_AnimationDuration)
        elapsed = m_AnimationDuration;
    ApplyProgress(elapsed / m_AnimationDuration);
    if (elapsed >= m_AnimationDuration)
        Stop(true);
}

Tweener::EasingFunction Tweener::GetEasingFunction(EaseType easeType)
{
    // There is no default label, so a compiler can warn when a new enumerator has no case.
    switch (easeType) {
    case EaseType::easeInQuad: return &easeInQuad;
    case EaseType::easeOutQuad: return &easeOutQuad;
    case EaseType::easeInOutQuad: return &easeInOutQuad;
    case EaseType::easeInCubic: return &easeInCubic;
    case EaseType::easeOutCubic: return &easeOutCubic;
    case EaseType::easeInOutCubic: return &easeInOutCubic;
    case EaseType::easeInQuart: return &easeInQuart;
    case EaseType::easeOutQuart: return &easeOutQuart;
    case EaseType::easeInOutQuart: return &easeInOutQuart;
    case EaseType::easeInQuint: return &easeInQuint;
    case EaseType::easeOutQuint: return &easeOutQuint;
    case EaseType::easeInOutQuint: return &easeInOutQuint;
    case EaseType::easeInSine: return &easeInSine;
    case EaseType::easeOutSine: return &easeOutSine;
    case EaseType::easeInOutSine: return &easeInOutSine;
    case EaseType::easeInExpo: return &easeInExpo;
    case EaseType::easeOutExpo: return &easeOutExpo;
    case EaseType::easeInOutExpo: return &easeInOutExpo;
    case EaseType::easeInCirc: return &easeInCirc;
    case EaseType::easeOutCirc: return &easeOutCirc;
    case EaseType::easeInOutCirc: return &easeInOutCirc;
    case EaseType::linear: return &linear;
    case EaseType::spring: return &spring;
    case EaseType::easeInBounce: return &easeInBounce;
    case EaseType::easeOutBounce: return &easeOutBounce;
    case EaseType::easeInOutBounce: return &easeInOutBounce;
    case EaseType::easeInBack: return &easeInBack;
    case EaseType::easeOutBack: return &easeOutBack;
    case EaseType::easeInOutBack: return &easeInOutBack;
    case EaseType::easeInElastic: return &easeInElastic;
    case EaseType::easeOutElastic: return &easeOutElastic;
    case EaseType::easeInOutElastic: return &easeInOutElastic;
    }
    return &linear;
}

float Tweener::linear(float start, float end, float value)
{
    // Values outside 0 to 1 are held at the ends, so this curve never leaves the range.
    const float t = value < 0 ? 0 : (value > 1 ? 1 : value);
    return start + (end - start) * t;
}

float Tweener::spring(float start, float end, float value)
{
    // The clamp is required here: above 1 the base 1 - t would be negative, and a fractional power
    // of it is not a number.
    const float t = value < 0 ? 0 : (value > 1 ? 1 : value);
    // The sine term vanishes at both ends, leaving k = 0 at t = 0 and k = 1 at t = 1. In between
    // the curve can pass the end: t = 0.5 gives k of about 1.05.
    const float k = (std::sin(t * PI_F * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    return start + (end - start) * k;
}

float Tweener::easeInQuad(float start, float end, float value)
{
    const float c = end - start;
    return start + c * value * value;
}

float Tweener::easeOutQuad(float start, float end, float value)
{
    const float c = end - start;
    // The product value * (value - 2) runs from 0 to -1, hence the minus sign; value 0.5 gives
    // 0.75 of the range.
    return start - c * value * (value - 2);
}

float Tweener::easeInOutQuad(float start, float end, float value)
{
    const float c = end - start;
    // Doubling splits the curve into two halves that meet at c / 2. Value 0.25 gives u = 0.5 and
    // 0.125 of the range; value 0.75 gives v = 0.5 and 0.875.
    const float u = value * 2;
    if (u < 1)
        return start + c / 2 * u * u;
    const float v = u - 1;
    return start - c / 2 * (v * (v - 2) - 1);
}

float Tweener::easeInCubic(float start, float end, float value)
{
    const float c = end - start;
    return start + c * value * value * value;
}

float Tweener::easeOutCubic(float start, float end, float value)
{
    const float c = end - start;
    // Shifting to -1 to 0 reuses the cube from its steep side; value 0.5 gives -0.125 + 1 = 0.875.
    const float v = value - 1;
    return start + c * (v * v * v + 1);
}

float Tweener::easeInOutCubic(float start, float end, float value)
{
    const float c = end - start;
    const float u = value * 2;
    if (u < 1)
        return start + c / 2 * u * u * u;
    // v runs from -1 to 0 in the second half. At u = 1 the bracket is -1 + 2 = 1, so both halves
    // meet at c / 2.
    const float v = u - 2;
    return start + c / 2 * (v * v * v + 2);
}

float Tweener::easeInQuart(float start, float end, float value)
{
    const float c = end - start;
    return start + c * value * value * value * value;
}

float Tweener::easeOutQuart(float start, float end, float value)
{
    const float c = end - start;
    const float v = value - 1;
    // An even power loses the sign of v, so the term is subtracted, unlike in the cubic and
    // quintic curves: value 0.5 gives 1 - 0.0625 = 0.9375.
    return start - c * (v * v * v * v - 1);
}

float Tweener::easeInOutQuart(float start, float end, float value)
{
    const float c = end - start;
    const float u = value * 2;
    if (u < 1)
        return start + c / 2 * u * u * u * u;
    const float v = u - 2;
    // At u = 1 the bracket is 1 - 2 = -1, and the leading minus turns that into the midpoint.
    return start - c / 2 * (v * v * v * v - 2);
}

float Tweener::easeInQuint(float start, float end, float value)
{
    const float c = end - start;
    return start + c * value * value * value * value * value;
}

float Tweener::easeOutQuint(float start, float end, float value)
{
    const float c = end - start;
    const float v = value - 1;
    // The odd power keeps the sign of v: value 0.5 gives -0.03125 + 1 = 0.96875.
    return start + c * (v * v * v * v * v + 1);
}

float Tweener::easeInOutQuint(float start, float end, float value)
{
    const float c = end - start;
    const float u = value * 2;
    if (u < 1)
        return start + c / 2 * u * u * u * u * u;
    const float v = u - 2;
    return start + c / 2 * (v * v * v * v * v + 2);
}

float Tweener::easeInSine(float start, float end, float value)
{
    const float c = end - start;
    // A quarter turn of the cosine falls from 1 to 0; value 0.5 gives about 0.293 of the range.
    return start + c - c * std::cos(value * (PI_F / 2));
}

float Tweener::easeOutSine(float start, float end, float value)
{
    const float c = end - start;
    return start + c * std::sin(value * (PI_F / 2));
}

float Tweener::easeInOutSine(float start, float end, float value)
{
    const float c = end - start;
    // Half a turn takes the cosine from 1 to -1, so the bracket runs from 0 to -2 and c / 2 scales
    // it to the full range.
    return start - c / 2 * (std::cos(PI_F * value) - 1);
}

float Tweener::easeInExpo(float start, float end, float value)
{
    const float c = end - start;
    // The power never reaches 0: at value 0 the result is already c / 1024 past start, while value
    // 1 gives end.
    return start + c * std::pow(2.0f, 10 * (value - 1));
}

float Tweener::easeOutExpo(float start, float end, float value)
{
    const float c = end - start;
    // The mirror case: it begins exactly at start, and value 1 stops c / 1024 short of end.
    return start + c * (1 - std::pow(2.0f, -10 * value));
}

float Tweener::easeInOutExpo(float start, float end, float value)
{
    const float c = end - start;
    const float u = value * 2;
    if (u < 1)
        return start + c / 2 * std::pow(2.0f, 10 * (u - 1));
    // Both halves give c / 2 at u = 1. The outer ends miss start and end by c / 2048.
    return start + c / 2 * (2 - std::pow(2.0f, -10 * (u - 1)));
}

float Tweener::easeInCirc(float start, float end, float value)
{
    const float c = end - start;
    // The value must lie within -1 to 1, or the root is not a number. Value 0.6 gives 1 - 0.8 =
    // 0.2 of the range.
    return start - c * (std::sqrt(1 - value * value) - 1);
}

float Tweener::easeOutCirc(float start, float end, float value)
{
    const float c = end - start;
    const float v = value - 1;
    // The root needs v within -1 to 1, so value may run from 0 to 2; value 0.4 gives 0.8.
    return start + c * std::sqrt(1 - v * v);
}

float Tweener::easeInOutCirc(float start, float end, float value)
{
    const float c = end - start;
    const float u = value * 2;
    if (u < 1)
        return start - c / 2 * (std::sqrt(1 - u * u) - 1);
    // Value 0.7 gives u = 1.4 and v = -0.6, so the result is (0.8 + 1) / 2 = 0.9 of the range.
    const float v = u - 2;
    return start + c / 2 * (std::sqrt(1 - v * v) + 1);
}

// Four parabolas joined where each touches the end value, at 1, 2 and 2.5 parts of 2.75. Each
// later one is centred midway between its contacts and dips less: to 0.75, 0.9375 and 0.984375 of
// the range.
float Tweener::easeOutBounce(float start, float end, float value)
{
    const float c = end - start;
    const float x = value;
    if (x < 1 / 2.75f)
        return start + c * (BOUNCE_FACTOR * x * x);
    if (x < 2 / 2.75f) {
        // At x = 2 / 2.75 the offset is 0.5 / 2.75, which gives 0.25 + 0.75 = 1.
        const float v = x - 1.5f / 2.75f;
        return start + c * (BOUNCE_FACTOR * v * v + 0.75f);
    }
    // The curve defines this breakpoint as the double-precision quotient 2.5 / 2.75.
    if (static_cast<double>(x) < 2.5 / 2.75) {
        const float v = x - 2.25f / 2.75f;
        return start + c * (BOUNCE_FACTOR * v * v + 0.9375f);
    }
    const float v = x - 2.625f / 2.75f;
    return start + c * (BOUNCE_FACTOR * v * v + 0.984375f);
}

float Tweener::easeInBounce(float start, float end, float value)
{
    const float c = end - start;
    // Plays the other bounce backwards. It is called with a start of 0 because the real start is
    // added outside.
    return start + c - easeOutBounce(0, c, 1 - value);
}

float Tweener::easeInOutBounce(float start, float end, float value)
{
    const float c = end - start;
    // Each half is a whole bounce at half height; at 0.5 the second branch begins from
    // easeOutBounce at 0, giving c / 2.
    if (value < 0.5f)
        return start + (c - easeOutBounce(0, c, 1 - value * 2)) * 0.5f;
    return start + easeOutBounce(0, c, value * 2 - 1) * 0.5f + c * 0.5f;
}

float Tweener::easeInBack(float start, float end, float value)
{
    const float c = end - start;
    // The bracket is negative until value is about 0.63, so the curve first backs away from start:
    // value 0.5 gives about -0.088 of the range.
    return start + c * value * value * (BACK_OVERSHOOT_PLUS_ONE * value - BACK_OVERSHOOT);
}

float Tweener::easeOutBack(float start, float end, float value)
{
    const float c = end - start;
    const float v = value - 1;
    // Overshoots before settling: value 0.5 gives about 1.088 of the range.
    return start + c * (v * v * (BACK_OVERSHOOT_PLUS_ONE * v + BACK_OVERSHOOT) + 1);
}

float Tweener::easeInOutBack(float start, float end, float value)
{
    const float c = end - start;
    const float u = value * 2;
    if (u < 1)
        return start + c / 2 * (u * u * (BACK_IN_OUT_OVERSHOOT_PLUS_ONE * u - BACK_IN_OUT_OVERSHOOT));
    const float v = u - 2;
    return start + c / 2 * (v * v * (BACK_IN_OUT_OVERSHOOT_PLUS_ONE * v + BACK_IN_OUT_OVERSHOOT) + 2);
}

float Tweener::easeInElastic(float start, float end, float value)
{
    const float c = end - start;
    // The formula would miss start slightly here, since the power is still 1 / 1024 and the wave
    // is not 0.
    if (value == 0)
        return start;
    if (value == 1)
        return start + c;
    const float v = value - 1;
    // The swings grow towards the end: at value 0.85 the wave is 1 and the power about 0.354,
    // which puts the result that far below start.
    return start - c * std::pow(2.0f, 10 * v) * ElasticWave(v);
}

float Tweener::easeOutElastic(float start, float end, float value)
{
    const float c = end - start;
    if (value == 0)
        return start;
    // Without this test the remaining swing would leave the result slightly off end.
    if (value == 1)
        return start + c;
    return start + c + c * std::pow(2.0f, -10 * value) * ElasticWave(value);
}

float Tweener::easeInOutElastic(float start, float end, float value)
{
    const float c = end - start;
    if (value == 0)
        return start;
    const float u = value * 2;
    if (u == 2)
        return start + c;
    // w is 0 at the midpoint, where the wave is -1 and both branches give start + c / 2.
    const float w = u - 1;
    if (u < 1)
        return start - c / 2 * std::pow(2.0f, 10 * w) * ElasticWave(w);
    return start + c + c / 2 * std::pow(2.0f, -10 * w) * ElasticWave(w);
}

} // namespace Orvel::View
