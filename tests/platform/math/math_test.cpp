/*
 * Checks the numeric helpers for integer conversion, rotations, curves and random draws, with
 * weight on edge cases such as NaN, infinities, zero vectors, opposite directions and empty
 * ranges. Many rotations are judged by where they carry an axis, within a tolerance.
 */
#include "platform/math/curve.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "support/matchers.h"

#include <set>

namespace stage {
namespace {

TEST(ScalarTest, FloatToIntSaturates) {
    EXPECT_EQ(ToInt(-2.9f), -2);
    // 2147483648 is one above INT32_MAX, where a plain cast would be undefined.
    EXPECT_EQ(ToInt(2147483648.f), INT32_MAX);
    EXPECT_EQ(ToInt(-INFINITY), INT32_MIN);
    EXPECT_EQ(ToInt(NAN), 0);
    EXPECT_EQ(ToInt<int64_t>(1e19), INT64_MAX);
}

TEST(RotationTest, EulerAnglesApplyZThenXThenY) {
    EXPECT_THAT(FromEuler({0, 90, 0}) * AXIS_FORWARD, IsNear(AXIS_RIGHT));
    EXPECT_THAT(FromEuler({90, 0, 0}) * AXIS_FORWARD, IsNear(-AXIS_UP));
    // Z carries right to up, then X carries up to forward; with X first, right would stay put and
    // end at up.
    EXPECT_THAT(FromEuler({90, 0, 90}) * AXIS_RIGHT, IsNear(AXIS_FORWARD));
    EXPECT_THAT(FromEuler({90, 90, 90}) * AXIS_RIGHT, IsNear(AXIS_RIGHT));
}

TEST(RotationTest, EulerAnglesReadBackWithinOneTurn) {
    // In the last case X is 90, where the Y and Z turns share an axis and just their difference
    // survives: 50 - 20 reads back as Y 30, Z 0.
    const std::pair<Vec3, Vec3> cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, 400}, {350, 340, 40}}, {{0, 180, 0}, {0, 180, 0}},
        {{0, 360, 0}, {0, 0, 0}},     {{0, 123, 77}, {0, 123, 77}},      {{90, 50, 20}, {90, 30, 0}},
    };
    for (const auto& [given, read] : cases) EXPECT_THAT(ToEuler(FromEuler(given)), IsWithin(0.01f, read));
}

TEST(RotationTest, ShortestArcAndDegenerateDirections) {
    EXPECT_THAT(RotationBetween({2, 0, 0}, {0, 3, 3}) * AXIS_RIGHT, IsNear(Normalized(Vec3(0, 1, 1))));
    EXPECT_THAT(ToEuler(RotationBetween(AXIS_RIGHT, -AXIS_RIGHT)), IsNear(Vec3(0, 180, 0)));
    EXPECT_THAT(RotationBetween(AXIS_UP, -AXIS_UP) * AXIS_UP, IsNear(-AXIS_UP));
    EXPECT_EQ(RotationBetween({}, AXIS_UP), Quat());
    EXPECT_THAT(RotationFacing(AXIS_UP) * AXIS_FORWARD, IsNear(AXIS_UP));
    EXPECT_THAT(ToEuler(RotationFacing({1, 0, 1})), IsNear(Vec3(0, 45, 0)));
    EXPECT_EQ(Angle(Vec3(), AXIS_UP), 0);
    EXPECT_FLOAT_EQ(Angle(AXIS_RIGHT, Vec3(0, 5, 0)), 90);
}

TEST(CurveTest, InterpolatesBetweenKeysAndHoldsBeyondThem) {
    const Curve smooth({{1, 10}, {0, 0}});
    // Flat tangents give 3t² - 2t³: at 0.25 that is 0.15625, times 10.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 1.5625f);
    EXPECT_EQ(smooth.Evaluate(NAN), 0);
    EXPECT_EQ(smooth.Evaluate(5), 10);
    EXPECT_FLOAT_EQ(Curve::Linear({{0, 0}, {2, 10}, {2, 4}, {3, 0}}).Evaluate(0.5f), 2.5f);
    EXPECT_EQ(Curve({{0, 1, 0, INFINITY}, {1, 2}}).Evaluate(0.9f), 1);
    EXPECT_THAT(Gradient({{0, COLOR_CLEAR}, {2, COLOR_WHITE}}).Evaluate(0.5f), IsNear(COLOR_WHITE * 0.25f));
}

TEST(RandomTest, RangesLeaveOutTheUpperEndAndRepeatBySeed) {
    Random a(7), b(7);
    std::set<int> seen;
    // b draws once for each draw of a, so both generators stand at the same point for the
    // comparison below.
    for (int draw = 0; draw < 200; ++draw) seen.insert(a.Range(-1, 2)), b.Value();
    EXPECT_THAT(seen, testing::ElementsAre(-1, 0, 1));
    EXPECT_EQ(a.Range(INT32_MIN, INT32_MAX), b.Range(INT32_MIN, INT32_MAX));
    EXPECT_EQ(a.Range(4, 4), 4);
}

}  // namespace
}  // namespace stage
