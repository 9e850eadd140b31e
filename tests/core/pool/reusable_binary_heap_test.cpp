/*
 * Checks a binary heap of pointers that yields the smallest item by CompareTo. Its items are
 * numbered from 1, with the top at 1 and the last at count(). The heap stores the addresses of
 * items that the tests own, so the vectors and arrays of items are declared before it and not
 * resized.
 */
#include "core/pool/reusable_binary_heap.h"

#include <gmock/gmock.h>

namespace stage {
namespace {

struct Item {
    int key = 0;
    int CompareTo(const Item& other) const { return key < other.key ? -1 : key > other.key ? 1 : 0; }
};

TEST(ReusableBinaryHeapTest, YieldsTheSmallestFirstAndAnswersFalseWhenEmpty) {
    Item items[] = {{5}, {3}, {8}, {1}};
    ReusableBinaryHeap<Item> heap(32);
    for (Item& item : items) heap.Add(&item);
    EXPECT_EQ(heap[1], heap.top());
    // Adding 5, 3, 8, 1 gives the array 1, 3, 8, 5: the 1 enters at place 4 and swaps with 5 at
    // place 2, then with 3 at the top.
    EXPECT_EQ(heap[heap.count()]->key, 5);  // the last in array order, not the largest
    std::vector<int> order;
    Item* top = nullptr;
    while (heap.RemoveTop(top)) order.push_back(top->key);
    EXPECT_THAT(order, testing::ElementsAre(1, 3, 5, 8));
    EXPECT_EQ(top, nullptr);
    EXPECT_EQ(heap[1], nullptr);
}

// Slot 0 holds no item, so 32 items need 33 slots; the 33rd item doubles that to 66.
TEST(ReusableBinaryHeapTest, DoublesItsSlotsWhenFull) {
    std::vector<Item> items(33);
    ReusableBinaryHeap<Item> heap(32);
    for (int i = 0; i < 32; ++i) heap.Add(&items[i]);
    EXPECT_EQ(heap.slotCount(), 33);
    heap.Add(&items[32]);
    EXPECT_EQ(heap.slotCount(), 66);
}

TEST(ReusableBinaryHeapTest, OutOfRangeReadsThrow) {
    ReusableBinaryHeap<Item> heap(2);
    try {
        heap.top();
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "BineryHeap empty");
    }
    // Room for 2 items means slots 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(heap[3], std::out_of_range);
    EXPECT_THROW(heap[-1], std::out_of_range);
}

TEST(ReusableBinaryHeapTest, StaysOrderedUnderMixedAddsAndRemovals) {
    std::vector<Item> items(200);
    ReusableBinaryHeap<Item> heap(4);
    uint32_t state = 7;
    for (Item& item : items) {
        state = state * 1103515245 + 12345;
        // Keys lie between 0 and 49, so 200 items must contain equal ones, and the order below is
        // checked with less-or-equal.
        item.key = static_cast<int>(state >> 16) % 50;
        heap.Add(&item);
    }
    int last = -1;
    Item* top = nullptr;
    while (heap.RemoveTop(top)) {
        EXPECT_LE(last, top->key);
        last = top->key;
    }
}

}  // namespace
}  // namespace stage
