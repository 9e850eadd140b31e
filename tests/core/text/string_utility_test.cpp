#include "core/text/string_utility.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "core/text/i_sys_ext.h"
#include "core/text/id_utility.h"
#include "core/text/string_builder_utility.h"
#include "platform/engine/clock.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;

TEST(StringUtilityTest, SplitsKeepingEmptyPiecesAndConvertsWithDefaults) {
    EXPECT_THAT(StringUtility::SplitArray<std::string>("a,,b", ","), ElementsAre("a", "", "b"));
    EXPECT_THAT(StringUtility::SplitArray<int>("1;x,3", -1, ",;"), ElementsAre(1, -1, 3));
    EXPECT_EQ(StringUtility::ToValue<float>("", 9.f), 9.f);
    EXPECT_EQ(StringUtility::ToValue<float>("x", 9.f), 9.f);
    EXPECT_EQ(StringUtility::ToValue<float>("2.5", 9.f), 2.5f);
    EXPECT_EQ(StringUtility::ToValue<int>(" +12 ", 0), 12);
    EXPECT_EQ(StringUtility::ToValue<int>("99999999999", 4), 4);
    EXPECT_EQ(StringUtility::ToValue<bool>("True", false), true);
    EXPECT_EQ(StringUtility::ToValue<std::string>("", "d"), "");
}

TEST(StringUtilityTest, RemoveEveryCutsInOnePassFromTheLeft) {
    const struct {
        std::string_view text, part, kept;
    } cases[] = {
        {"main.lua", ".lua", "main"}, {"a.lua.lua", ".lua", "a"}, {"x.l.luaua.lua", ".lua", "x.lua"},
        {"a.luab.lua", ".lua", "ab"}, {"A.LUA", ".lua", "A.LUA"}, {"aaa", "aa", "a"},
        {"plain", ".lua", "plain"},   {"name", "", "name"},       {"", ".txt", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtility::RemoveEvery(c.text, c.part), c.kept) << c.text;
}

TEST(StringUtilityTest, Md5IsLowerCaseHex) {
    EXPECT_EQ(StringUtility::CalculateStringMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringUtility::CalculateStringMD5("Cfg/Hero").size(), 32u);
}

TEST(StringUtilityTest, BuildersAreLentByCapacityAndReused) {
    IStringBuilder& first = StringBuilderUtility::New(16);
    IStringBuilder& second = StringBuilderUtility::New(16);
    EXPECT_NE(&first, &second);
    first.Append("bc").Insert(0, 'a').Insert(99, "d");
    EXPECT_EQ(first.GetAndRelease(), "abcd");
    second.Release();
    EXPECT_EQ(&StringBuilderUtility::New(8), &first);
    EXPECT_EQ(&StringBuilderUtility::New(64), &second);  // the last free one, enlarged
    EXPECT_GE(second.Capacity(), 64);
}

TEST(StringUtilityTest, PrefixAndResize) {
    EXPECT_TRUE(ISysExt::StartsWithOpt("main.lua", "main"));
    EXPECT_FALSE(ISysExt::StartsWithOpt("main", ""));
    EXPECT_FALSE(ISysExt::StartsWithOpt("ma", "main"));
    std::vector<int> list{1, 2, 3};
    ISysExt::Resize(list, 5, 0);
    EXPECT_THAT(list, ElementsAre(1, 2, 3, 0, 0));
    ISysExt::Resize(list, 1, 0);
    EXPECT_THAT(list, ElementsAre(1));
}

TEST(IdUtilityTest, IdsCountFromOneAndRandomIdsAlternateLettersAndNibbles) {
    EXPECT_EQ(IdUtility::GetUniqueId(), 1);
    EXPECT_EQ(IdUtility::GetUniqueId(), 2);
    const std::string id = IdUtility::RandomIdText(0x000ABCDE, 5);
    EXPECT_EQ(id.size(), 16u);  // the nibbles A to E are two digits each
    EXPECT_EQ(id.substr(1, 2), "10");
    EXPECT_EQ(id.substr(4, 2), "11");
    EXPECT_EQ(id.find_first_of("BV"), std::string::npos);
    EXPECT_EQ(IdUtility::RandomIdText(0, 5).size(), 11u);
    EXPECT_EQ(IdUtility::RandomIdText(0, 5), IdUtility::RandomIdText(0, 5));
    const std::string rid = IdUtility::GetUniqueRid();
    EXPECT_GE(rid.size(), 11u);
    EXPECT_LE(rid.size(), 16u);
}

TEST(IdUtilityTest, RandomIdsTakeTheLocalTimeOfDay) {
    setenv("TZ", "UTC-3", 1);
    tzset();
    const auto utc = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
        Clock::UtcNow() + std::chrono::hours(3));
    const uint32_t expected = static_cast<uint32_t>(static_cast<uint64_t>(utc.count()) + 621355968000000000);
    const uint32_t ticks = IdUtility::DateTicks();
    EXPECT_LT(static_cast<uint32_t>(ticks - expected), 10000000u) << "three hours ahead of UTC, within a second";
}

// A stepped run has one date and one zone, UTC, so its ids do not depend on where the device is.
class SteppedIdUtilityTest : public EngineTest {
protected:
    ~SteppedIdUtilityTest() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(SteppedIdUtilityTest, RandomIdsOfASteppedRunAreTheSameInEveryZone) {
    Advance(3);
    std::vector<std::pair<uint32_t, std::string>> seen;
    for (const char* zone : {"UTC-3", "UTC+9:30"}) {
        setenv("TZ", zone, 1);
        tzset();
        seen.emplace_back(IdUtility::DateTicks(), IdUtility::GetUniqueRid());
    }
    const auto utc =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(Clock::UtcNow());
    EXPECT_EQ(seen[0].first, static_cast<uint32_t>(static_cast<uint64_t>(utc.count()) + 621355968000000000));
    EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace
}  // namespace stage
