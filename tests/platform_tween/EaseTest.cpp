/*
 * Checks ApplyEase for the curves in ALL_EASES, in two ways. A table gives reference values at
 * three times inside the range, which pins each curve's shape; a second test covers what the
 * curves share at and beyond the ends.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace Engine;

namespace {

// One curve with its expected results at times 0.25, 0.5 and 0.8. The outer two fall in different
// halves, so both branches of an in-out curve are reached: InOutQuad gives 2 * 0.25² = 0.125 and 1
// - 2 * 0.2² = 0.92.
struct EaseCase {
    Ease ease;
    float at25, at50, at80;
};

// Values of the usual curves (easings.net formulas, evaluated in double precision).
constexpr EaseCase CURVE_VALUES[] = {
    {Ease::Linear, 0.2500000f, 0.5000000f, 0.8000000f},
    {Ease::InQuad, 0.0625000f, 0.2500000f, 0.6400000f},
    {Ease::OutQuad, 0.4375000f, 0.7500000f, 0.9600000f},
    {Ease::InOutQuad, 0.1250000f, 0.5000000f, 0.9200000f},
    {Ease::InCubic, 0.0156250f, 0.1250000f, 0.5120000f},
    {Ease::OutCubic, 0.5781250f, 0.8750000f, 0.9920000f},
    {Ease::InOutCubic, 0.0625000f, 0.5000000f, 0.9680000f},
    {Ease::InQuart, 0.0039062f, 0.0625000f, 0.4096000f},
    {Ease::OutQuart, 0.6835938f, 0.9375000f, 0.9984000f},
    {Ease::InOutQuart, 0.0312500f, 0.5000000f, 0.9872000f},
    {Ease::InQuint, 0.0009766f, 0.0312500f, 0.3276800f},
    {Ease::OutQuint, 0.7626953f, 0.9687500f, 0.9996800f},
    {Ease::InOutQuint, 0.0156250f, 0.5000000f, 0.9948800f},
    {Ease::InSine, 0.0761205f, 0.2928932f, 0.6909830f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9510565f},
    {Ease::InOutSine, 0.1464466f, 0.5000000f, 0.9045085f},
    {Ease::InExpo, 0.0055243f, 0.0312500f, 0.2500000f},
    {Ease::OutExpo, 0.8232233f, 0.9687500f, 0.9960938f},
    {Ease::InOutExpo, 0.0156250f, 0.5000000f, 0.9921875f},
    {Ease::InCirc, 0.0317542f, 0.1339746f, 0.4000000f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9797959f},
    {Ease::InOutCirc, 0.0669873f, 0.5000000f, 0.9582576f},
    {Ease::InBack, -0.0641366f, -0.0876975f, 0.2941978f},
    {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0464506f},
    {Ease::InOutBack, -0.0996818f, 0.5000000f, 1.0925557f},
    {Ease::InElastic, -0.0055243f, -0.0156250f, -0.1250000f},
    {Ease::OutElastic, 0.9116117f, 1.0156250f, 1.0019531f},
    {Ease::InOutElastic, 0.0119694f, 0.5000000f, 1.0039062f},
    {Ease::InBounce, 0.0273438f, 0.2343750f, 0.6975000f},
    {Ease::OutBounce, 0.4726562f, 0.7656250f, 0.9400000f},
    {Ease::InOutBounce, 0.1171875f, 0.5000000f, 0.8862500f},
};

TEST(Ease, CurvesMatchTheirReferenceValues)
{
    // A curve added to ALL_EASES without a row in the table fails here.
    ASSERT_EQ(std::size(CURVE_VALUES), std::size(ALL_EASES));
    for (const EaseCase& curve : CURVE_VALUES) {
        SCOPED_TRACE(EaseName(curve.ease));
        EXPECT_NEAR(ApplyEase(curve.ease, 0.25f), curve.at25, 2e-6f);
        EXPECT_NEAR(ApplyEase(curve.ease, 0.5f), curve.at50, 2e-6f);
        EXPECT_NEAR(ApplyEase(curve.ease, 0.8f), curve.at80, 2e-6f);
    }
}

TEST(Ease, EveryCurveStartsAndEndsExactlyAndClampsTime)
{
    for (Ease ease : ALL_EASES) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(ApplyEase(ease, 0), 0);
        EXPECT_EQ(ApplyEase(ease, 1), 1);
        // Time is what gets clamped, not the result: InBack dips below 0 and OutBack passes 1
        // inside the range.
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0);
        EXPECT_EQ(ApplyEase(ease, 1.5f), 1);
        // Close to the ends the curve is close to its end value: no jump at either end.
        EXPECT_NEAR(ApplyEase(ease, 1e-6f), 0, 0.01f);
        // The tolerance leaves room for steep ends: InCirc is still about 0.0014 short of 1 here.
        EXPECT_NEAR(ApplyEase(ease, 1 - 1e-6f), 1, 0.01f);
    }
}

} // namespace
