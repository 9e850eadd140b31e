#include <benchmark/benchmark.h>

#include <string>

#include "config/battle_cfgs.h"

namespace stage {
namespace {

/// A hero table of about `bytes` bytes, rows as the export tool writes them.
std::string HeroTable(size_t bytes) {
    std::string text =
        "id\tname\tdesc\ticon\tmodelIcon\tshowID\tquality\ttype\tsubType\tpositionType\tattackType\t"
        "property\tdeadEffect\tdeadSound\tunlockStage\tunlockText\tunlockTips\tdecompose\tadvantageID\t"
        "heroOrder\tuIController\n";
    for (int id = 1; text.size() < bytes; ++id) {
        text += "0" + std::to_string(1000 + id) + "\tHero_" + std::to_string(id) + "\tHero_" + std::to_string(id) +
                "_Desc 英雄的描述\t" + std::to_string(20000 + id) +
                "\t30001\t40001\t3\t1\t2\t1\t2\t10,20,30,40\t9001\t0\t105\tStage_unlock_text\t0\t1,1,2,5\t7\t" +
                std::to_string(id) + "\t1,2\n";
    }
    text.resize(text.rfind('\n') + 1);
    return text;
}

void ReadHeroTable(benchmark::State& state) {
    const std::string text = HeroTable(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> bytes;
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bytes.assign(text.begin(), text.end());
        CfgTable<HeroCfg> table;
        state.ResumeTiming();
        table.Read(bytes, "Cfg/Hero.txt");
        rows = table.rows().size();
        state.PauseTiming();
        { CfgTable<HeroCfg> gone = std::move(table); }
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["per_row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(state.range(0) >= 2 * 1024 * 1024 ? "target: 30 ms or less, per_row as for the small table"
                                                     : "per_row: the figure the large table must match");
}
BENCHMARK(ReadHeroTable)->Arg(16 * 1024)->Arg(2 * 1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
