/*
 * Measures the time and allocations of adding and running timers, and of taking a pooled record
 * and giving it back. Both benchmarks repeat their step untimed first, so that what the heap and
 * the pool allocate on first use is not counted. Time for the timers comes from a ticker that the
 * benchmark moves by hand.
 */
#include <benchmark/benchmark.h>

#include "base/time/timer_heap.h"
#include "core/pool/obj_pool.h"
#include "support/allocations.h"

namespace stage {
namespace {

struct SteppedTicker : ITimeTicker {
    int64_t now = 0;
    int64_t NowTick() const override { return now; }
};

struct Record : IReusableObj {
    int value = 0;
    void OnReuse() override { value = 0; }
};

/// Reports the allocations per iteration beside their target of none.
void ReportAllocations(benchmark::State& state, int64_t before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.SetLabel("target: 0 allocs/iter");
}

void BM_AddAndRunATimer(benchmark::State& state) {
    SteppedTicker ticker;
    TimerHeap heap(TimerHeap::TimerType::Business);
    heap.timeTicker(&ticker);
    int runs = 0;
    const auto addAndRun = [&] {
        heap.AddDelayTimer(0, 0, [&runs] { ++runs; });
        heap.AddDelayTimer(
            5, 0, [&runs](int step) { runs += step; }, 2);
        // One tick more than 5 ms, so the later timer is past due, and not just at its limit, when
        // Update looks.
        ticker.now += 5 * ITimeTicker::TicksPerMillisecond + 1;
        heap.Update();
    };
    for (int warm = 0; warm < 64; ++warm) addAndRun();
    const int64_t before = AllocationCount();
    for (auto _ : state) addAndRun();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_AddAndRunATimer);

void BM_TakeAndReturnARecord(benchmark::State& state) {
    for (int warm = 0; warm < 4; ++warm) ObjPool::Reuse(ObjPool::Get<Record>());
    const int64_t before = AllocationCount();
    for (auto _ : state) {
        Record* record = ObjPool::Get<Record>();
        record->value = 1;
        benchmark::DoNotOptimize(record);
        // Giving the record back in the same iteration lets the next Get be served from the pool;
        // without this each round would need another record.
        ObjPool::Reuse(record);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TakeAndReturnARecord);

}  // namespace
}  // namespace stage
