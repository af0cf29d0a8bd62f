/*
 * Computes every easing curve from one ease-in formula per shape. ApplyEase settles the two ends
 * itself, then looks up shape and phase in a table indexed by the enumeration, and Evaluate
 * derives the out and in-out forms by mirroring and halving the ease-in form. Names come from the
 * same table, so its order decides both the motion and the name.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <iterator>

#include "platform/engine/Math.h"

namespace Engine {

namespace {

enum class Shape { Linear, Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Back, Elastic, Bounce };
enum class Phase { In, Out, InOut };

constexpr float BACK_OVERSHOOT = 1.70158f;
constexpr float ELASTIC_PERIOD = 0.3f;
// The in-out forms swing wider and slower, as the usual curves do.
constexpr float IN_OUT_BACK_OVERSHOOT = BACK_OVERSHOOT * 1.525f;
constexpr float IN_OUT_ELASTIC_PERIOD = ELASTIC_PERIOD * 1.5f;

float BounceOut(float t)
{
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

/// The ease-in form of each shape, for 0 < t < 1; inOut picks the wider
/// Back and Elastic used by the in-out halves.
float In(Shape shape, float t, bool inOut = false)
{
    switch (shape) {
    case Shape::Linear: return t;
    case Shape::Quad: return t * t;
    case Shape::Cubic: return t * t * t;
    case Shape::Quart: return t * t * t * t;
    case Shape::Quint: return t * t * t * t * t;
    case Shape::Sine: return 1 - std::cos(t * PI / 2);
    // The power alone would give 2^-10, about 0.001, at t = 0, hence the separate zero.
    case Shape::Expo: return t == 0 ? 0 : std::exp2(10 * (t - 1));
    case Shape::Circ: return 1 - std::sqrt(1 - t * t);
    case Shape::Back: {
        const float s = inOut ? IN_OUT_BACK_OVERSHOOT : BACK_OVERSHOOT;
        // Negative while t < s / (s + 1), about 0.63 for the plain overshoot; this is the pull
        // back below the start.
        return t * t * ((s + 1) * t - s);
    }
    case Shape::Elastic: {
        if (t == 0)
            return 0;
        const float period = inOut ? IN_OUT_ELASTIC_PERIOD : ELASTIC_PERIOD;
        const float v = t - 1;
        // The power grows the swing towards t = 1, and the quarter-period shift puts the sine at
        // -1 there, so the curve ends at 1.
        return -std::exp2(10 * v) * std::sin((v - period / 4) * 2 * PI / period);
    }
    // Bounce is the one shape written in its out form, so it is mirrored here to fit the others.
    case Shape::Bounce: return 1 - BounceOut(1 - t);
    }
    return t;
}

float Evaluate(Shape shape, Phase phase, float t)
{
    switch (phase) {
    case Phase::In: return In(shape, t);
    case Phase::Out: return 1 - In(shape, 1 - t);
    // Each half is the ease-in at double speed and half height, the second one mirrored. InOutQuad
    // gives 0.5 * 0.5 / 2 = 0.125 at t = 0.25 and 1 - 0.125 = 0.875 at t = 0.75.
    case Phase::InOut: return t < 0.5f ? In(shape, 2 * t, true) / 2 : 1 - In(shape, 2 - 2 * t, true) / 2;
    }
    return t;
}

struct Curve {
    Shape shape;
    Phase phase;
    const char* name;
};

/// Indexed by Ease; the order matches the enumeration.
constexpr Curve CURVES[] = {
    {Shape::Linear, Phase::In, "Linear"},
    {Shape::Quad, Phase::In, "InQuad"}, {Shape::Quad, Phase::Out, "OutQuad"}, {Shape::Quad, Phase::InOut, "InOutQuad"},
    {Shape::Cubic, Phase::In, "InCubic"}, {Shape::Cubic, Phase::Out, "OutCubic"}, {Shape::Cubic, Phase::InOut, "InOutCubic"},
    {Shape::Quart, Phase::In, "InQuart"}, {Shape::Quart, Phase::Out, "OutQuart"}, {Shape::Quart, Phase::InOut, "InOutQuart"},
    {Shape::Quint, Phase::In, "InQuint"}, {Shape::Quint, Phase::Out, "OutQuint"}, {Shape::Quint, Phase::InOut, "InOutQuint"},
    {Shape::Sine, Phase::In, "InSine"}, {Shape::Sine, Phase::Out, "OutSine"}, {Shape::Sine, Phase::InOut, "InOutSine"},
    {Shape::Expo, Phase::In, "InExpo"}, {Shape::Expo, Phase::Out, "OutExpo"}, {Shape::Expo, Phase::InOut, "InOutExpo"},
    {Shape::Circ, Phase::In, "InCirc"}, {Shape::Circ, Phase::Out, "OutCirc"}, {Shape::Circ, Phase::InOut, "InOutCirc"},
    {Shape::Back, Phase::In, "InBack"}, {Shape::Back, Phase::Out, "OutBack"}, {Shape::Back, Phase::InOut, "InOutBack"},
    {Shape::Elastic, Phase::In, "InElastic"}, {Shape::Elastic, Phase::Out, "OutElastic"}, {Shape::Elastic, Phase::InOut, "InOutElastic"},
    {Shape::Bounce, Phase::In, "InBounce"}, {Shape::Bounce, Phase::Out, "OutBounce"}, {Shape::Bounce, Phase::InOut, "InOutBounce"},
};
// Compares only the counts: a curve missing from one list stops the build, but a wrong order still
// compiles.
static_assert(std::size(CURVES) == std::size(ALL_EASES));

const Curve& CurveOf(Ease ease)
{
    const auto index = static_cast<std::size_t>(ease);
    // A value outside the enumeration falls back to Linear; a negative one turns into a huge index
    // and fails the same test.
    return index < std::size(CURVES) ? CURVES[index] : CURVES[0];
}

} // namespace

// Not-a-number fails the t > 0 test and so gives 0.
float ApplyEase(Ease ease, float t)
{
    // Exact ends for every curve, whatever its formula rounds to there.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    const Curve& curve = CurveOf(ease);
    return Evaluate(curve.shape, curve.phase, t);
}

const char* EaseName(Ease ease)
{
    return CurveOf(ease).name;
}

} // namespace Engine
