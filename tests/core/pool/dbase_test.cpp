/*
 * Checks Dbase, a bag of named values that keeps a separate table for each value type. Set creates
 * the table of its type when needed, Get returns the given default when table or key is missing,
 * and OnReuse empties the bag for its next use.
 */
#include "core/pool/dbase.h"

#include <gmock/gmock.h>

#include "platform/math/vector.h"

namespace stage {
namespace {

struct Window {};
struct Entity {};

TEST(DbaseTest, EachTypeHasItsOwnTableAndReadsMakeNone) {
    Dbase bag;
    EXPECT_EQ(bag.Get<int>("hp", 7), 7);
    EXPECT_EQ(bag.tableCount(), 0u);
    // The same key holds three values at once, one for each type; none overwrites another.
    bag.Set("a", 1);
    bag.Set("a", 2.5f);
    bag.Set("a", Vec3(1, 2, 3));
    EXPECT_EQ(bag.Get<int>("a", 0), 1);
    EXPECT_EQ(bag.Get<float>("a", 0), 2.5f);
    EXPECT_EQ(bag.Get<Vec3>("a", {}), Vec3(1, 2, 3));
    EXPECT_EQ(bag.Get<bool>("a", true), true);
    EXPECT_EQ(bag.Get<int>("A", -1), -1);
}

TEST(DbaseTest, ReferencesOfOneClassAreNotFoundAsAnother) {
    Dbase bag;
    Window window;
    bag.Set<Window*>("owner", &window);
    EXPECT_EQ(bag.Get<Window*>("owner", nullptr), &window);
    EXPECT_EQ(bag.Get<Entity*>("owner", nullptr), nullptr);
}

TEST(DbaseTest, ReuseEmptiesTheTablesAndKeepsThem) {
    Dbase bag, other;
    bag.Set("a", 1);
    bag.Set("b", true);
    bag.OnReuse();
    EXPECT_EQ(bag.Get<int>("a", 9), 9);
    EXPECT_EQ(bag.Get<bool>("b", false), false);
    // The int table is still there after OnReuse, so the count stays at 2, for int and bool.
    bag.Set("c", 3);
    EXPECT_EQ(bag.tableCount(), 2u);
    EXPECT_EQ(other.Get<int>("c", 0), 0);
    EXPECT_NE(TypeHashCode<int>::GetTypeHashCode(), TypeHashCode<bool>::GetTypeHashCode());
}

}  // namespace
}  // namespace stage
