/*
 * Checks string, list, comparison and builder helpers whose results differ in places from what the
 * standard library would give. List removal trades order for speed by moving the last element into
 * the gap, and comparison is reversed for descending sorts.
 */
#include "base/util/sys_ext.h"

#include <gmock/gmock.h>

#include <cmath>

namespace stage {
namespace {

using testing::ElementsAre;

TEST(SysExtTest, SuffixTestsCompareExactly) {
    EXPECT_TRUE(SysExt::EndsWithOpt("main.lua", ".lua"));
    EXPECT_TRUE(SysExt::EndsWithOpt(".lua", ".lua"));
    EXPECT_FALSE(SysExt::EndsWithOpt("lua", ".lua"));
    // An empty suffix counts as no match, unlike std::string::ends_with.
    EXPECT_FALSE(SysExt::EndsWithOpt("main.lua", ""));
    EXPECT_FALSE(SysExt::EndsWithOpt("MAIN.LUA", ".lua"));
    EXPECT_TRUE(SysExt::StartsWithOpt("{a}", "{"));
}

TEST(SysExtTest, RemovalSwapsTheLastElementIn) {
    std::vector<int> list{1, 2, 3, 2};
    // Only the first 2 goes, at index 1, and the last element takes its place: 1, 2, 3, 2 becomes
    // 1, 2, 3.
    EXPECT_TRUE(SysExt::RemoveItem(list, 2));
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
    EXPECT_TRUE(SysExt::RemoveAtOp(list, 2));
    EXPECT_THAT(list, ElementsAre(1, 2));
    EXPECT_FALSE(SysExt::RemoveAtOp(list, 2));
    EXPECT_FALSE(SysExt::RemoveAtOp(list, -1));
    std::vector<int> empty;
    EXPECT_FALSE(SysExt::RemoveItem(empty, 1));

    int a = 0, b = 0;
    std::vector<int*> objects{&a, &b};
    // Both ints are 0, so the result shows that pointers are matched by address.
    EXPECT_TRUE(SysExt::RemoveItem(objects, &a));
    EXPECT_THAT(objects, ElementsAre(&b));
    std::vector<std::string> names{"x", "y"};
    EXPECT_TRUE(SysExt::RemoveItem(names, std::string_view("x")));
    EXPECT_THAT(names, ElementsAre("y"));
}

TEST(SysExtTest, ComparisonsDescendAndContainsAllowsAMissingSequence) {
    EXPECT_EQ(SysExt::CompareToReverse(3, 5), 1);
    EXPECT_EQ(SysExt::CompareToReverse(5, 3), -1);
    EXPECT_EQ(SysExt::CompareToReverse(2.f, 2.f), 0);
    // NaN is neither less nor greater than 1, which falls through to 0.
    EXPECT_EQ(SysExt::CompareToReverse(NAN, 1.f), 0);
    const std::vector<int>* missing = nullptr;
    const std::vector<int> list{4, 5};
    EXPECT_FALSE(SysExt::Contains(missing, 4));
    EXPECT_TRUE(SysExt::Contains(&list, 5));
    // 14 is not in the list, but 14 % 10 equals 4 % 10.
    EXPECT_TRUE(SysExt::Contains(&list, 14, [](int a, int b) { return a % 10 == b % 10; }));
    std::vector<int> grown;
    grown.reserve(8);
    // A request below the current capacity does not shrink the vector.
    SysExt::SetCapacity(grown, 4);
    EXPECT_EQ(grown.capacity(), 8u);
    IStringBuilder& builder = StringBuilderUtility::New(4);
    SysExt::AppendLineEx(builder, "a");
    EXPECT_EQ(builder.GetAndRelease(), "a\r\n");
}

}  // namespace
}  // namespace stage
