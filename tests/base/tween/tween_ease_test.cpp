/*
 * Checks the easing functions of CurveLib at known points. A table of samples goes through
 * CurveLib::Ratio, which picks a curve by its KinetraType and maps a ratio to an eased ratio. A
 * second pass checks both ends of the curves, leaving out those that miss them or are tested
 * apart. The elastic and bounce functions are then called directly, with start and end values and
 * in their vector forms.
 */
#include "base/tween/tween_ease.h"

#include <gmock/gmock.h>

#include <cmath>

namespace stage {
namespace {

using T = KinetraType;

// At ratio r the curve gives e: easeInOutCubic at 0.75 gives 1 - 0.5^3 / 2 = 0.9375. The ratio may
// lie outside 0 to 1, where easeSpring is held to its ends. Types that name no curve, such as
// notUsed, pingPong or 99, give the ratio back unchanged.
struct Sample {
    KinetraType type;
    float r;
    float e;
};

// e(r) of each curve at its ends and in the middle; the exponential ones never quite reach their ends.
const Sample SAMPLES[] = {
    {T::linear, 0.25f, 0.25f},
    {T::easeInQuad, 0.5f, 0.25f},
    {T::easeOutQuad, 0.5f, 0.75f},
    {T::easeInOutQuad, 0.25f, 0.125f},
    {T::easeInOutQuad, 0.75f, 0.875f},
    {T::easeInCubic, 0.5f, 0.125f},
    {T::easeOutCubic, 0.5f, 0.875f},
    {T::easeInOutCubic, 0.75f, 0.9375f},
    {T::easeInQuart, 0.5f, 0.0625f},
    {T::easeOutQuart, 0.5f, 0.9375f},
    {T::easeInOutQuart, 0.25f, 0.03125f},
    {T::easeInQuint, 0.5f, 0.03125f},
    {T::easeOutQuint, 0.5f, 0.96875f},
    {T::easeInOutQuint, 0.75f, 0.984375f},
    {T::easeInSine, 1, 1},
    {T::easeOutSine, 0.5f, 0.70710677f},
    {T::easeInOutSine, 0.5f, 0.5f},
    {T::easeInExpo, 0, 1 / 1024.f},
    {T::easeInExpo, 1, 1},
    {T::easeOutExpo, 1, 1 - 1 / 1024.f},
    {T::easeInOutExpo, 0, 1 / 2048.f},
    {T::easeInOutExpo, 1, 1 - 1 / 2048.f},
    {T::easeInCirc, 1, 1},
    {T::easeOutCirc, 0, 0},
    {T::easeInOutCirc, 0.5f, 0.5f},
    {T::easeInBounce, 1, 1},
    {T::easeOutBounce, 0.36363637f, 1},
    {T::easeOutBounce, 1.5f / 2.75f, 0.75f},
    {T::easeOutBounce, 2.25f / 2.75f, 0.9375f},
    {T::easeOutBounce, 2.625f / 2.75f, 0.984375f},
    {T::easeInOutBounce, 0.5f, 0.5f},
    {T::easeInBack, 0.5f, -0.0876975f},
    {T::easeOutBack, 0.5f, 1.0876975f},
    {T::easeInOutBack, 1, 1},
    {T::easeSpring, 1, 1},
    {T::easeSpring, 2, 1},
    {T::easeSpring, -1, 0},
    {T::notUsed, 0.3f, 0.3f},
    {T::pingPong, 0.3f, 0.3f},
    {static_cast<T>(99), 0.3f, 0.3f},
};

TEST(CurveLibTest, EachCurveHasItsShape) {
    for (const Sample& sample : SAMPLES) {
        EXPECT_NEAR(CurveLib::Ratio(sample.type, sample.r), sample.e, 1e-5f)
            << EnumName(sample.type) << " at " << sample.r;
    }
}

TEST(CurveLibTest, EveryCurveButTheExponentialOnesStartsAndEndsExactly) {
    for (int value = 1; value <= 32; ++value) {
        const auto type = static_cast<T>(value);
        // These miss an end by 1/1024 or 1/2048, far more than the tolerances below.
        if (type == T::easeInExpo || type == T::easeOutExpo || type == T::easeInOutExpo) continue;
        // The range test relies on the elastic types being numbered in one run.
        if (type >= T::easeInElastic && type <= T::easeInOutElastic) continue;
        EXPECT_NEAR(CurveLib::Ratio(type, 0), 0, 1e-6f) << EnumName(type);
        EXPECT_NEAR(CurveLib::Ratio(type, 1), 1, 1e-5f) << EnumName(type);
    }
}

TEST(CurveLibTest, ElasticCurvesMeetTheirEndsExactlyAndSwingBetween) {
    const Vec3 from(10, 5, 0), to(20, 10, 0);
    using Elastic = Vec3 (*)(const Vec3&, const Vec3&, float, float, float);
    // The casts choose the vector overload, as the same names also exist for floats.
    for (Elastic ease : {Elastic(&CurveLib::easeInElastic), Elastic(&CurveLib::easeOutElastic),
                         Elastic(&CurveLib::easeInOutElastic)}) {
        EXPECT_EQ(ease(from, to, 0, 1, 0.3f), from);
        EXPECT_EQ(ease(from, to, 1, 1, 0.3f), to);
    }
    // Just after the start the out curve is already past its end value, and at the mirrored ratio
    // the in curve is below its start value.
    EXPECT_GT(CurveLib::easeOutElastic(0, 1, 0.1f, 1, 0.3f), 1);
    EXPECT_LT(CurveLib::easeInElastic(0, 1, 0.9f, 1, 0.3f), 0);
}

TEST(CurveLibTest, TheBounceComparesStrictlyAndTheVectorFormsApplyToEachComponent) {
    // The ratio is the border 2/2.75. With a strict comparison it belongs to the arc centred on
    // 2.25/2.75, which gives 7.5625 * 0.0909^2 + 0.9375, about 1.
    EXPECT_FLOAT_EQ(CurveLib::easeOutBounce(0, 1, 0.72727275f),
                    7.5625f * std::pow(0.72727275f - 0.8181818f, 2.f) + 0.9375f);
    EXPECT_FLOAT_EQ(CurveLib::easeInBounce(2, 4, 1), 4);
    // The second vector is the change and not the end: a quarter of (4, -4, 0) is added to (1, 2,
    // 3).
    const Vec3 value = CurveLib::easeInQuad(Vec3(1, 2, 3), Vec3(4, -4, 0), 0.5f);
    EXPECT_EQ(value, Vec3(2, 1, 3));
    EXPECT_NEAR(CurveLib::easeOutBounce(Vec3(0), Vec3(2), 0.5f, 1).x, 2 * CurveLib::easeOutBounce(0, 1, 0.5f), 1e-5f);
}

}  // namespace
}  // namespace stage
