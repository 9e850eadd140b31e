/*
 * Checks TimerHeap against a ticker that moves only when a test moves it, so due times can be hit
 * to the tick. A test adds timers, advances the ticker and calls Update, which runs the callbacks
 * that have become due. A timer is due once the reading is strictly later than its due time. The
 * remaining cases cover cancelling, adding and throwing from inside a callback, where the heap is
 * changed while it is being updated. One last test goes through StaticTimerHeap, which has no
 * stepped ticker here.
 */
#include "base/time/timer_heap.h"

#include <gmock/gmock.h>

#include <memory>

#include "platform/util/error.h"

namespace stage {
namespace {

using testing::ElementsAre;

/// Time that moves only when told.
struct SteppedTicker : ITimeTicker {
    // The start is far from zero, so the delays in the tests hold only if they count from the
    // reading at which the timer was added.
    int64_t now = 5'000'000;
    int64_t NowTick() const override { return now; }
    void Advance(int64_t milliseconds) { now += milliseconds * TicksPerMillisecond; }
    /// Just beyond that many milliseconds: a timer is due one tick after its delay.
    void Pass(int64_t milliseconds) { now += milliseconds * TicksPerMillisecond + 1; }
};

class TimerHeapTest : public testing::Test {
protected:
    TimerHeapTest() { heap.timeTicker(&ticker); }

    // Declared before the heap, which is given its address, and therefore destroyed after it.
    SteppedTicker ticker;
    TimerHeap heap{TimerHeap::TimerType::Business};
    std::vector<int> runs;
};

TEST_F(TimerHeapTest, IdsStartAtOne) {
    EXPECT_EQ(heap.AddDelayTimer(10, 0, [] {}), 1);
    EXPECT_EQ(heap.AddDelayTimer(10, 0, [] {}), 2);
}

TEST_F(TimerHeapTest, NegativeArgumentsThrowAndUseNoId) {
    try {
        heap.AddDelayTimer(-1, 0, [] {});
        // Reached only if nothing was thrown; FAIL also leaves the test.
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "TimerHeap Invalid Arguments, start:-1, interval:0");
    }
    EXPECT_THROW(heap.AddDelayTimer(0, -5, [] {}), Error);
    EXPECT_EQ(heap.count(), 0);
    // Two calls were rejected above, yet the first accepted timer still gets id 1.
    EXPECT_EQ(heap.AddDelayTimer(0, 0, [] {}), 1);
}

TEST_F(TimerHeapTest, AZeroDelayTimerRunsAtTheFirstLaterReading) {
    heap.AddDelayTimer(0, 0, [this] { runs.push_back(1); });
    heap.Update();
    EXPECT_THAT(runs, ElementsAre());
    // One tick is enough, since the reading only has to be later than the due time. The second
    // Update shows that an interval of 0 means a single run.
    ticker.now += 1;
    heap.Update();
    heap.Update();
    EXPECT_THAT(runs, ElementsAre(1));
}

TEST_F(TimerHeapTest, ALateRepeatingTimerRunsOncePerMissedInterval) {
    heap.AddDelayTimer(100, 100, [this] { runs.push_back(static_cast<int>(ticker.now)); });
    ticker.Pass(450);  // due at 100, 200, 300 and 400
    heap.Update();
    EXPECT_EQ(runs.size(), 4u);
    // This makes 499 ms and one tick, still short of the fifth run; the next millisecond passes
    // 500 ms by the tick left over from Pass.
    ticker.Advance(49);
    heap.Update();
    EXPECT_EQ(runs.size(), 4u);
    ticker.Advance(1);
    heap.Update();
    EXPECT_EQ(runs.size(), 5u);
}

TEST_F(TimerHeapTest, ArgumentsArePassedAndEarlierTimersRunFirst) {
    std::vector<std::string> seen;
    // The arguments after the callback are stored with the timer and passed at the run: 1 + 2 is
    // appended to "three", giving "three3".
    heap.AddDelayTimer(
        30, 0, [&](int a, std::string b, int c) { seen.push_back(b + std::to_string(a + c)); }, 1, std::string("three"),
        2);
    heap.AddDelayTimer(
        10, 0, [&](std::string text) { seen.push_back(text); }, std::string("one"));
    heap.AddDelayTimer(20, 0, [&] { seen.push_back("two"); });
    ticker.Pass(30);
    heap.Update();
    EXPECT_THAT(seen, ElementsAre("one", "two", "three3"));
}

TEST_F(TimerHeapTest, CancellingReleasesTheCallbackAtOnceAndTheRecordWhenDue) {
    auto owner = std::make_shared<int>(7);
    const int id = heap.AddDelayTimer(1000, 0, [owner, this] { runs.push_back(*owner); });
    std::weak_ptr<int> watch = owner;
    // From here the callback holds the last reference, so the watch expires exactly when the heap
    // lets go of the callback.
    owner.reset();
    heap.RemoveTimer(id);
    // A second removal and the id 0 are both ignored.
    heap.RemoveTimer(id);
    heap.RemoveTimer(0);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(heap.count(), 1);
    ticker.Pass(1000);
    heap.Update();
    EXPECT_EQ(heap.count(), 0);
    EXPECT_THAT(runs, ElementsAre());
}

TEST_F(TimerHeapTest, ARepeatingTimerCancelledFromItsOwnCallbackStopsAndOutlivesTheCall) {
    int id = 0;
    auto state = std::make_shared<std::vector<int>>();
    // The id is captured by reference because it is known only after AddDelayTimer returns.
    id = heap.AddDelayTimer(10, 10, [this, &id, state] {
        heap.RemoveTimer(id);
        state->push_back(1);  // the callback's own captures are still alive here
    });
    // Exactly 50 ms makes the timer due at 10, 20, 30 and 40, so without the cancellation one
    // Update would run it four times.
    ticker.Advance(50);
    heap.Update();
    ticker.Advance(50);
    heap.Update();
    EXPECT_EQ(state->size(), 1u);
    // The test's own pointer is the last one left, so the heap has released the callback after the
    // call.
    EXPECT_EQ(state.use_count(), 1);
}

TEST_F(TimerHeapTest, AOneShotTimerCancellingItselfChangesNothing) {
    int id = 0;
    id = heap.AddDelayTimer(10, 0, [&] {
        heap.RemoveTimer(id);
        runs.push_back(1);
    });
    ticker.Pass(10);
    heap.Update();
    EXPECT_THAT(runs, ElementsAre(1));
}

TEST_F(TimerHeapTest, ATimerAddedByACallbackWaitsForTheNextUpdate) {
    // The inner timer is due at the current reading, which does not move during the Update, so it
    // needs a later tick.
    heap.AddDelayTimer(10, 0, [&] { heap.AddDelayTimer(0, 0, [&] { runs.push_back(2); }); });
    ticker.Pass(10);
    heap.Update();
    EXPECT_THAT(runs, ElementsAre());
    ticker.now += 1;
    heap.Update();
    EXPECT_THAT(runs, ElementsAre(2));
}

TEST_F(TimerHeapTest, AThrowingCallbackLeavesTheHeapConsistent) {
    heap.AddDelayTimer(10, 0, [] { throw Error("boom"); });
    heap.AddDelayTimer(10, 10, [this] { runs.push_back(1); });
    heap.AddDelayTimer(10, 0, [this] { runs.push_back(2); });
    ticker.Pass(10);
    bool threw = false;
    // An exception leaves Update early, so further calls are needed to reach the timers it did not
    // get to. The flag covers all three calls, which keeps the test independent of the order of
    // timers due at the same time.
    for (int update = 0; update < 3; ++update) {
        try {
            heap.Update();
        } catch (const Error&) {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 2), 1);
    EXPECT_EQ(heap.count(), 1);  // only the repeating timer is left
}

TEST(StaticTimerHeapTest, RunsOnRealTime) {
    bool ran = false;
    const int id = StaticTimerHeap::AddMillisecondTimer(0, 0, [&] { ran = true; });
    EXPECT_NE(id, 0);
    // Cancelling before the Update makes the result independent of how far real time has moved.
    StaticTimerHeap::RemoveTimer(id);
    StaticTimerHeap::Update();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace stage
