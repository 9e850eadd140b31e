/*
 * Pins the results of small value helpers: plane and vector maths, a bit-flag set, dotted version
 * codes, hex colours and generated ids. The tests share no fixture, and each builds its own
 * inputs. Bad input has two outcomes here: some of it yields a fallback value, some throws Error.
 */
#include "base/util/game_util.h"

#include <gmock/gmock.h>

#include "base/util/i_flag_helper.h"
#include "base/util/math_util.h"
#include "platform/util/error.h"
#include "support/matchers.h"

namespace stage {
namespace {

TEST(MathUtilTest, AnglesDistancesAndNormals) {
    // The last pair is the apex. The first point lies on it, so one arm has no length, and the
    // angle must come out as 0.
    EXPECT_EQ(MathUtil::Angle(0, 0, 1, 1, 0, 0), 0);
    EXPECT_NEAR(MathUtil::Angle(1, 0, -1, 0, 0, 0), 180, 1e-3);
    EXPECT_NEAR(MathUtil::Angle(2, 0, 0, 3, 0, 0), 90, 1e-3);
    EXPECT_EQ(MathUtil::Distance(0, 0, 3, 4), 5);
    EXPECT_EQ(MathUtil::SqrDistance({1, 1, 1}, {2, 3, 3}), 9);
    float x = 0, y = 0, z = 1e-6f;
    MathUtil::Normalize(x, y, z);
    EXPECT_EQ(z, 0);
    EXPECT_THAT(MathUtil::Normalize(Vec3(1, 1, 1), Vec3(1, 1, 5)), IsNear(Vec3(0, 0, 1)));
}

TEST(IFlagHelperTest, FlagsUseTheLowFiveBits) {
    IFlagHelper flags;
    // 33 & 31 is 1, so this sets flag 1; in the same way -1 below reads flag 31.
    flags.SetFlag(33);
    EXPECT_TRUE(flags.IsSetFlag(1));
    flags.SetFlag(31, true);
    EXPECT_TRUE(flags.IsSetFlag(-1));
    flags.SetFlag(1, false);
    EXPECT_FALSE(flags.IsSetFlag(1));
    flags.ResetFlag();
    EXPECT_FALSE(flags.IsSetFlag(31));
}

TEST(GameUtilTest, VersionCodesAreDotted) {
    // Each character gets its own place, zero-padded to three: 12 gives 0.1.2, and the minus sign
    // of -5 fills a place too.
    const std::pair<int, std::string> cases[] = {{0, "0.0.0"},   {5, "0.0.5"},      {12, "0.1.2"},
                                                 {123, "1.2.3"}, {1024, "1.0.2.4"}, {-5, "0.-.5"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(GameUtil::Code2Desc(code), text);
}

TEST(GameUtilTest, HexColoursByLength) {
    const Color white{1, 1, 1, 1};
    EXPECT_THAT(GameUtil::HexToColor("#fff"), IsNear(white));
    EXPECT_THAT(GameUtil::HexToColor("fff"), IsNear(white));
    EXPECT_THAT(GameUtil::HexToColor("FFFFFF"), IsNear(white));
    EXPECT_THAT(GameUtil::HexToColor("00000080"), IsNear(Color{0, 0, 0, 128 / 255.f}));
    // Five digits fit no supported length, which gives white and not an error.
    EXPECT_THAT(GameUtil::HexToColor("12345"), IsNear(white));
    EXPECT_THAT(GameUtil::HexToColorEx("x0f0"), IsNear(Color{0, 1, 0, 1}));
    EXPECT_THROW(GameUtil::HexToColor("ggg"), Error);
    EXPECT_THROW(GameUtil::HexToColor(""), Error);
    EXPECT_THROW(GameUtil::HexToColorEx("##ff"), Error);
}

TEST(RidTest, IdsHaveElevenToSixteenCharacters) {
    const std::string id = Rid::NewRid();
    EXPECT_GE(id.size(), 11u);
    EXPECT_LE(id.size(), 16u);
    EXPECT_EQ(id.find_first_of("BV"), std::string::npos);
}

}  // namespace
}  // namespace stage
