/*
 * Checks two pools: ObjPool, which lends single records, and IListPool, which lends vectors by
 * capacity. A record runs OnReuse when it is returned and is handed out again, last returned
 * first. What a second return does depends on the build: ignored with NDEBUG, an assertion without
 * it.
 */
#include "core/pool/obj_pool.h"

#include "support/console_test.h"

namespace stage {
namespace {

using testing::ElementsAre;

struct Record : IReusableObj {
    int value = 0;
    int reuses = 0;
    void OnReuse() override {
        value = 0;
        ++reuses;
    }
};

TEST(ObjPoolTest, TakesNewRecordsThenTheReturnedOnesLastInFirstOut) {
    Record* a = ObjPool::Get<Record>();
    Record* b = ObjPool::Get<Record>();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->reuses, 0);
    // Reuse sets the variable it is given to null, so the addresses are copied first for the
    // comparisons below.
    Record* keptA = a;
    Record* keptB = b;
    ObjPool::Reuse(a);
    ObjPool::Reuse(b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(ObjPool::Get<Record>(), keptB);
    EXPECT_EQ(ObjPool::Get<Record>(), keptA);
    EXPECT_EQ(keptA->reuses, 1);
}

TEST(ObjPoolTest, NullIsIgnoredAndAKeptRefSeesTheReturn) {
    Record* none = nullptr;
    ObjPool::Reuse(none);
    Record* record = ObjPool::Get<Record>();
    const PooledRef<Record> kept(record);
    EXPECT_EQ(kept.Get(), record);
    ObjPool::Reuse(record);
    // The pool hands the last returned record out again, yet the old reference stays false: it
    // belongs to the earlier loan, not to the address.
    Record* again = ObjPool::Get<Record>();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(PooledRef<Record>(again));
}

#ifdef NDEBUG
// The form taking std::move leaves the variable as it was, so copy can still be read. The record
// is stored once: the first Get yields it and the second must not.
TEST(ObjPoolTest, ASecondReturnIsIgnoredInReleaseBuilds) {
    Record* record = ObjPool::Get<Record>();
    Record* copy = record;
    ObjPool::Reuse(std::move(record));
    ObjPool::Reuse(std::move(copy));
    EXPECT_EQ(copy->reuses, 1);
    EXPECT_EQ(ObjPool::Get<Record>(), copy);
    EXPECT_NE(ObjPool::Get<Record>(), copy);
}
#else
TEST(ObjPoolDeathTest, ASecondReturnAssertsInDebugBuilds) {
    Record* record = ObjPool::Get<Record>();
    ObjPool::Reuse(std::move(record));
    EXPECT_DEATH(ObjPool::Reuse(std::move(record)), "returned twice");
}
#endif

class IListPoolTest : public ConsoleTest {};

// A request for 8 is met by the free list of 16. A request for 32 finds none large enough, so the
// same list is enlarged instead of a new one being made.
TEST_F(IListPoolTest, LendsTheFirstFreeListLargeEnoughElseEnlargesTheLastFree) {
    std::vector<int>* first = IListPool<int>::Get(16);
    EXPECT_GE(first->capacity(), 16u);
    first->push_back(3);
    IListPool<int>::Release(first);
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(IListPool<int>::Get(8), first);
    IListPool<int>::Release(first);
    EXPECT_EQ(IListPool<int>::Get(32), first);
    EXPECT_GE(first->capacity(), 32u);

    std::vector<int>* second = IListPool<int>::Get(8);
    EXPECT_NE(second, first);
    IListPool<int>::Release(first);
    IListPool<int>::Release(second);
    EXPECT_EQ(IListPool<int>::Get(64), second);  // neither is large enough: the last free one grows
}

TEST_F(IListPoolTest, LendsAnyNumberOfLists) {
    std::vector<std::vector<float>*> lent;
    for (int i = 0; i < 40; ++i) lent.push_back(IListPool<float>::Get(4));
    // Sorting puts equal addresses side by side, where std::unique would find a list that was lent
    // twice.
    std::sort(lent.begin(), lent.end());
    EXPECT_EQ(std::unique(lent.begin(), lent.end()), lent.end());
}

TEST_F(IListPoolTest, AListThePoolDidNotLendIsEmptiedAndReported) {
    std::vector<int> stranger{1, 2};
    IListPool<int>::Release(&stranger);
    EXPECT_TRUE(stranger.empty());
    EXPECT_THAT(TakeWarnings(), ElementsAre("error release List"));
}

}  // namespace
}  // namespace stage
