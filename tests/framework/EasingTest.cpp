/*
 * Compares the easing functions of Tweener with an independently written table of reference
 * curves. Each reference runs from 0 to 1 and is scaled to a start and an end value inside the
 * test, so a slip in the start-plus-change arithmetic cannot hide in both versions. Further tests
 * cover what the table's quarter steps leave out: times outside 0 to 1, exact values at the ends,
 * the joins between bounce arcs and unknown type values.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/view/Tweener.h"

using Orvel::View::Tweener;
using EaseType = Tweener::EaseType;

namespace {

// Reference shapes from 0 to 1, written in the closed forms of the usual
// easing tables rather than in the start-plus-change form of the code.
constexpr float PI_F = 3.14159265358979f;
constexpr float BACK = 1.70158f;
// The in-out form uses the larger overshoot of about 2.5949, because each half covers only half
// the range.
constexpr float BACK_IN_OUT = BACK * 1.525f;
// Multiplied by 10t, this makes the elastic wave repeat every 0.3 of t; the in-out form uses 20t
// and repeats every 0.15.
constexpr float ELASTIC_C4 = 2 * PI_F / 3;

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Four parabolas of equal steepness, each shifted to its own lowest point. For x = 0.5 the second
// applies: 0.5 - 1.5 / 2.75 is about -0.04545, its square times 7.5625 is 0.015625, and adding
// 0.75 gives 0.765625. Since 7.5625 is 2.75 squared, the first arc reaches exactly 1 at 1 / 2.75.
float OutBounce(float x)
{
    const float n = 7.5625f;
    const float d = 2.75f;
    if (x < 1 / d)
        return n * x * x;
    if (x < 2 / d) {
        x -= 1.5f / d;
        return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
}

// The curve is a plain function pointer, so the lambdas in the table must not capture anything.
struct Shape {
    EaseType type;
    const char* name;
    float (*shape)(float t);
};

const std::vector<Shape>& Shapes()
{
    // Built on the first call and kept for the run, so the returned reference stays valid.
    static const std::vector<Shape> shapes = {
        {EaseType::easeInQuad, "easeInQuad", [](float t) { return t * t; }},
        {EaseType::easeOutQuad, "easeOutQuad", [](float t) { return 1 - (1 - t) * (1 - t); }},
        {EaseType::easeInOutQuad, "easeInOutQuad",
         [](float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }},
        {EaseType::easeInCubic, "easeInCubic", [](float t) { return std::pow(t, 3.0f); }},
        {EaseType::easeOutCubic, "easeOutCubic", [](float t) { return 1 - std::pow(1 - t, 3.0f); }},
        {EaseType::easeInOutCubic, "easeInOutCubic",
         [](float t) { return t < 0.5f ? 4 * std::pow(t, 3.0f) : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }},
        {EaseType::easeInQuart, "easeInQuart", [](float t) { return std::pow(t, 4.0f); }},
        {EaseType::easeOutQuart, "easeOutQuart", [](float t) { return 1 - std::pow(1 - t, 4.0f); }},
        {EaseType::easeInOutQuart, "easeInOutQuart",
         [](float t) { return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2; }},
        {EaseType::easeInQuint, "easeInQuint", [](float t) { return std::pow(t, 5.0f); }},
        {EaseType::easeOutQuint, "easeOutQuint", [](float t) { return 1 - std::pow(1 - t, 5.0f); }},
        {EaseType::easeInOutQuint, "easeInOutQuint",
         [](float t) { return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2; }},
        {EaseType::easeInSine, "easeInSine", [](float t) { return 1 - std::cos(t * PI_F / 2); }},
        {EaseType::easeOutSine, "easeOutSine", [](float t) { return std::sin(t * PI_F / 2); }},
        {EaseType::easeInOutSine, "easeInOutSine", [](float t) { return -(std::cos(PI_F * t) - 1) / 2; }},
        // The expo curves have no special case at either end.
        {EaseType::easeInExpo, "easeInExpo", [](float t) { return std::pow(2.0f, 10 * t - 10); }},
        {EaseType::easeOutExpo, "easeOutExpo", [](float t) { return 1 - std::pow(2.0f, -10 * t); }},
        {EaseType::easeInOutExpo, "easeInOutExpo",
         [](float t) { return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2; }},
        {EaseType::easeInCirc, "easeInCirc", [](float t) { return 1 - std::sqrt(1 - t * t); }},
        {EaseType::easeOutCirc, "easeOutCirc", [](float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        {EaseType::easeInOutCirc, "easeInOutCirc",
         [](float t) {
             // The halves meet at t = 0.5, where the second root is 0 and the result (0 + 1) / 2 =
             // 0.5.
             return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
         }},
        {EaseType::linear, "linear", [](float t) { return Clamp01(t); }},
        {EaseType::spring, "spring",
         [](float t) {
             // Clamping comes first, since a time above 1 would raise a negative number to the
             // power 2.2. At x = 1 the wave's factor is 0 and the result exactly 1.
             const double x = Clamp01(t);
             const double wave = std::sin(x * M_PI * (0.2 + 2.5 * x * x * x)) * std::pow(1 - x, 2.2);
             return static_cast<float>((wave + x) * (1 + 1.2 * (1 - x)));
         }},
        {EaseType::easeInBounce, "easeInBounce", [](float t) { return 1 - OutBounce(1 - t); }},
        {EaseType::easeOutBounce, "easeOutBounce", [](float t) { return OutBounce(t); }},
        {EaseType::easeInOutBounce, "easeInOutBounce",
         [](float t) { return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }},
        {EaseType::easeInBack, "easeInBack", [](float t) { return (BACK + 1) * t * t * t - BACK * t * t; }},
        {EaseType::easeOutBack, "easeOutBack",
         [](float t) { return 1 + (BACK + 1) * std::pow(t - 1, 3.0f) + BACK * std::pow(t - 1, 2.0f); }},
        {EaseType::easeInOutBack, "easeInOutBack",
         [](float t) {
             // The curve dips below 0 early on: t = 0.25 gives 0.25 * (3.5949 * 0.5 - 2.5949) / 2,
             // about -0.0997.
             return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((BACK_IN_OUT + 1) * 2 * t - BACK_IN_OUT)) / 2
                             : (std::pow(2 * t - 2, 2.0f) * ((BACK_IN_OUT + 1) * (t * 2 - 2) + BACK_IN_OUT) + 2) / 2;
         }},
        {EaseType::easeInElastic, "easeInElastic",
         [](float t) {
             // The ends are returned as they are because the formula misses one of them: at t = 0
             // it would give about -0.0005 instead of 0.
             if (t == 0 || t == 1)
                 return t;
             return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * ELASTIC_C4);
         }},
        {EaseType::easeOutElastic, "easeOutElastic",
         [](float t) {
             // Here t = 1 is the end that needs the special case, as the formula would give about
             // 1.0005.
             if (t == 0 || t == 1)
                 return t;
             return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * ELASTIC_C4) + 1;
         }},
        {EaseType::easeInOutElastic, "easeInOutElastic",
         [](float t) {
             if (t == 0 || t == 1)
                 return t;
             // Both halves share this wave. At t = 0.5 it is -1, so the first form gives 0.5 and
             // the second -0.5 + 1 = 0.5, and the curve has no jump.
             const float wave = std::sin((20 * t - 10.75f) * ELASTIC_C4);
             return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * wave) / 2 : std::pow(2.0f, -20 * t + 10) * wave / 2 + 1;
         }},
    };
    return shapes;
}

TEST(Easing, EveryCurveMatchesItsShapeAtQuarterSteps)
{
    // The loop below tests just the listed curves, so this count catches a row that was dropped.
    ASSERT_EQ(Shapes().size(), 32u) << "the reference table covers every curve";
    // A start other than 0 and a range other than 1 show up a function that forgets to add the one
    // or scale by the other.
    const float start = 1.5f;
    const float end = 3.5f;
    for (const Shape& shape : Shapes()) {
        Tweener::EasingFunction ease = Tweener::GetEasingFunction(shape.type);
        ASSERT_NE(ease, nullptr);
        // These values are exact in binary, and 0.5 takes the second branch of the in-out
        // references because their test is t < 0.5.
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            SCOPED_TRACE(std::string(shape.name) + " at t = " + std::to_string(t));
            // For easeInQuad at 0.25 this is 1.5 + 2 * 0.0625 = 1.625.
            const float expected = start + (end - start) * shape.shape(t);
            // The tolerance allows for rounding, as the two sides compute the same curve by
            // different steps.
            EXPECT_NEAR(ease(start, end, t), expected, 2e-5f);
        }
    }
}

TEST(Easing, CurvesAreNotLimitedOutsideTheUnitRangeExceptLinearAndSpring)
{
    struct Case {
        EaseType type;
        float start, end, t, expected;
    };
    // Linear and spring stop at the end values, while the others follow their formulas: easeInQuad
    // at 1.5 reaches 11, past the end of 6, and easeOutQuad at 2 has come back to its start.
    const Case cases[] = {
        {EaseType::linear, 2, 6, 1.5f, 6},
        {EaseType::linear, 2, 6, -0.5f, 2},
        {EaseType::spring, 2, 6, 1.5f, 6},
        {EaseType::easeInQuad, 2, 6, 1.5f, 2 + 2.25f * 4},
        {EaseType::easeInCubic, 0, 1, -1, -1},
        {EaseType::easeOutQuad, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(Tweener::GetEasingFunction(c.type)(c.start, c.end, c.t), c.expected);
    }
}

TEST(Easing, ExpoCurvesHaveNoEndCasesWhileElasticCurvesHitTheirEndsExactly)
{
    const float start = 1.5f;
    const float end = 3.5f;
    const float change = end - start;
    // This is half of 2 to the power -10, the in-out curve's distance from either end. With a
    // range of 2 it stops at about 3.49902 instead of 3.5.
    const float tail = std::pow(2.0f, -11.0f);
    EXPECT_FLOAT_EQ(Tweener::easeInOutExpo(start, end, 1), start + change * (1 - tail));
    EXPECT_FLOAT_EQ(Tweener::easeInOutExpo(start, end, 0), start + change * tail);
    EXPECT_NE(Tweener::easeInOutExpo(start, end, 1), end);
    EXPECT_FLOAT_EQ(Tweener::easeInExpo(start, end, 0), start + change * std::pow(2.0f, -10.0f));
    EXPECT_FLOAT_EQ(Tweener::easeOutExpo(start, end, 1), start + change * (1 - std::pow(2.0f, -10.0f)));

    for (auto ease : {&Tweener::easeInElastic, &Tweener::easeOutElastic, &Tweener::easeInOutElastic}) {
        // Exact comparison is right here, because the elastic curves must return start and end
        // themselves and not a computed value close to them.
        EXPECT_EQ(ease(start, end, 0), start);
        EXPECT_EQ(ease(start, end, 1), end);
    }
}

TEST(Easing, BackOvershootsAndBounceTurnsAtItsBreakpoints)
{
    // At its middle the out curve is already at about 10.88 of 10, and at a quarter the in curve
    // is at about -0.64.
    EXPECT_GT(Tweener::easeOutBack(0, 10, 0.5f), 10);
    EXPECT_LT(Tweener::easeInBack(0, 10, 0.25f), 0);
    // Each bounce touches the end value exactly at its breakpoint.
    for (float x : {1 / 2.75f, 2 / 2.75f, 1.0f}) {
        SCOPED_TRACE(x);
        // The arcs on both sides of a breakpoint give 1 there, for example 0.25 + 0.75 for the
        // second arc at 1 / 2.75, so it does not matter which one rounding selects.
        EXPECT_NEAR(Tweener::easeOutBounce(0, 1, x), 1, 1e-6f);
    }
    // Just below the last breakpoint the third arc applies, just above it the fourth.
    const float below = std::nextafter(2.5f / 2.75f, 0.0f);
    EXPECT_NEAR(Tweener::easeOutBounce(0, 1, below), 7.5625f * std::pow(below - 2.25f / 2.75f, 2.0f) + 0.9375f, 1e-6f);
    const float above = 2.5f / 2.75f;
    EXPECT_NEAR(Tweener::easeOutBounce(0, 1, above), 7.5625f * std::pow(above - 2.625f / 2.75f, 2.0f) + 0.984375f, 1e-6f);
}

TEST(Easing, UnknownEaseTypeFallsBackToLinear)
{
    // The values lie past the table's 32 curves or below zero, so the lookup has to cope with
    // numbers on both sides of the range.
    for (int value : {40, 32, -1}) {
        SCOPED_TRACE(value);
        Tweener::EasingFunction ease = Tweener::GetEasingFunction(static_cast<EaseType>(value));
        // Comparing the pointer shows that the very same function is returned, not merely one that
        // agrees at the time sampled below.
        EXPECT_EQ(ease, &Tweener::linear);
        EXPECT_FLOAT_EQ(ease(2, 6, 0.25f), 3);
    }
}

} // namespace
