/*
 * Exercises a list that recycles its backing arrays and a set that keeps an item-to-index map. An
 * outgrown or abandoned array becomes a spare for later lists, so the order in which lists grow
 * and die decides which buffer the next one gets. The set gives up ordering for cheap removal, and
 * its map must follow every move.
 */
#include <gmock/gmock.h>

#include "base/util/better_list.h"
#include "base/util/u_indexed_set.h"

namespace stage {
namespace {

TEST(BetterListTest, GrowsByDoublingFromThirtyTwoAndReusesOutgrownArrays) {
    BetterList<int> first;
    for (int i = 0; i < 32; ++i) first.Add(i);
    EXPECT_EQ(first.length(), 32);
    const int* small = first.buffer;
    // The 33rd element does not fit: the contents move to an array of 64 and the 32 one becomes a
    // spare.
    first.Add(32);
    EXPECT_EQ(first.length(), 64);
    EXPECT_EQ(first.buffer[32], 32);
    EXPECT_EQ(first.buffer[5], 5);

    BetterList<int> second;
    second.Add(1);
    EXPECT_EQ(second.buffer, small);  // the spare of the 32 bucket
}

TEST(BetterListTest, AnEmptyBucketMakesANewArrayThoughALongerSpareWaits) {
    const float* spare128 = nullptr;
    {
        BetterList<float> big;
        for (int i = 0; i < 65; ++i) big.Add(1);  // leaves spares of 32 and 64, and 128 when destroyed
        spare128 = big.buffer;
    }
    BetterList<float> first;
    for (int i = 0; i < 33; ++i) first.Add(2);  // takes the 32 and the 64 spare
    BetterList<float> second;
    // Starts in the 32 array that first has just outgrown, then needs 64 while first still holds
    // that spare.
    for (int i = 0; i < 33; ++i) second.Add(3);
    EXPECT_EQ(second.length(), 64);
    EXPECT_NE(second.buffer, spare128);
    // 33 + 32 is 65 elements, so the list moves on to 128 and picks up the waiting spare.
    for (int i = 0; i < 32; ++i) second.Add(4);
    EXPECT_EQ(second.buffer, spare128);
    EXPECT_EQ(second.buffer[20], 3);
    EXPECT_EQ(second.buffer[40], 4);
}

TEST(UIndexedSetTest, RemovalSwapsAndTheMapFollows) {
    UIndexedSet<std::string> set(4);
    for (const char* item : {"a", "b", "c"}) EXPECT_TRUE(set.AddUnique(item));
    EXPECT_FALSE(set.AddUnique("a"));
    // The last item fills the hole: a, b, c becomes c, b.
    EXPECT_TRUE(set.Remove("a"));
    EXPECT_FALSE(set.Remove("a"));
    EXPECT_EQ(set.IndexOf("c"), 0);
    EXPECT_EQ(set.IndexOf("b"), 1);
    set.Set(0, "x");
    EXPECT_TRUE(set.Contains("x"));
    EXPECT_FALSE(set.Contains("c"));
    EXPECT_EQ(set.IndexOf("x"), 0);
    EXPECT_THROW(set.Set(1, "x"), std::invalid_argument);
    EXPECT_THROW(set.RemoveAt(2), std::out_of_range);
    EXPECT_EQ(set.Count(), 2);
    std::string copied[3];
    set.CopyTo(copied, 1);
    EXPECT_EQ(copied[1], "x");
    // Two items from offset 2 would need slots 2 and 3, but the array ends at 2.
    EXPECT_THROW(set.CopyTo(copied, 2), std::out_of_range);
}

TEST(UIndexedSetTest, InsertionIsRefusedEvenWhenEmpty) {
    UIndexedSet<int> set;
    try {
        set.Insert(0, 1);
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }
    EXPECT_EQ(set.Count(), 0);
}

}  // namespace
}  // namespace stage
