#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "config/battle_cfgs.h"
#include "support/instructions.h"

namespace stage {
namespace {

/// A hero table of about `bytes` bytes, rows as the export tool writes them, its ids from `firstId`. Each of its texts
/// is its own but for one that every row shares, and with ids of six digits every row is as long as in any other.
std::string HeroTable(size_t bytes, int firstId) {
    std::string text =
        "id\tname\tdesc\ticon\tmodelIcon\tshowID\tquality\ttype\tsubType\tpositionType\tattackType\t"
        "property\tdeadEffect\tdeadSound\tunlockStage\tunlockText\tunlockTips\tdecompose\tadvantageID\t"
        "heroOrder\tuIController\n";
    for (int id = firstId; text.size() < bytes; ++id) {
        const std::string number = std::to_string(id);
        text += "0" + number + "\tHero_" + number + "\tHero_" + number + "_Desc 英雄的描述\t" +
                std::to_string(id + 100000) +
                "\t30001\t40001\t3\t1\t2\t1\t2\t10,20,30,40\t9001\t0\t105\tStage_unlock_text\t0\t1,1,2,5\t7\t" +
                number + "\t1,2\n";
    }
    text.resize(text.rfind('\n') + 1);
    return text;
}

/// One table file, read again and again from the same warm state: its bytes just copied into the buffer that it is
/// read from, as the package's loader leaves them, its texts already interned, the last read's rows gone.
class HeroTableRead {
public:
    HeroTableRead(size_t bytes, int firstId) : _text(HeroTable(bytes, firstId)) {}

    /// Reads the table once and returns its rows; `around` runs the read alone, the copy and the rows' end outside it.
    template <class Around>
    size_t Read(Around&& around) {
        _bytes.assign(_text.begin(), _text.end());
        CfgTable<HeroCfg> table;
        around([&] { table.Read(_bytes, "Cfg/Hero.txt"); });
        benchmark::DoNotOptimize(table.rows().back());
        return table.rows().size();
    }
    size_t Read() {
        return Read([](auto&& read) { read(); });
    }

    /// Reads the table once and returns the time a row.
    double Time() {
        double seconds = 0;
        const size_t rows = Read([&](auto&& read) {
            const auto start = std::chrono::steady_clock::now();
            read();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        _rows = rows;
        return seconds / static_cast<double>(rows);
    }
    /// The same, kept for `MedianPerRow`.
    double Sample() { return _perRow.emplace_back(Time()); }

    double MedianPerRow() const { return Median(_perRow); }
    size_t rows() const { return _rows; }

    static double Median(std::vector<double> values) {
        if (values.empty()) return 0;
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    }

private:
    std::string _text;
    std::vector<uint8_t> _bytes;
    std::vector<double> _perRow;
    size_t _rows = 0;
};

// The 2 MiB hero table against a small one of 16 KiB, a row of each, in one process, each read timed alone. In each
// round the large table and then the small one are read, each just after the other, and the figures are medians of
// the rounds, whose reads are close in time, so that a change of load within the run falls on both. `hot_ratio` is
// the same against the small table at its best: read again at once, with all that it touches still in the core's
// cache, which no large table's rows can be.
void ReadHeroTable(benchmark::State& state) {
    HeroTableRead small(16 * 1024, 100001), large(2 * 1024 * 1024, 200001);
    // The first reads intern the texts and bring the heap to the size that the later reads reuse.
    for (int round = 0; round < 3; ++round) {
        small.Read();
        large.Read();
    }
    static bool counted = false;
    if (Instructions::Counting() && !std::exchange(counted, true)) {
        const char* figure = "a row of the 2 MiB hero table against one of a 16 KiB table";
        const int largeRows = static_cast<int>(large.Read()), smallRows = static_cast<int>(small.Read());
        large.Read([&](auto&& read) { Instructions::Count(figure, "2 MiB", largeRows, 1.0, read); });
        small.Read([&](auto&& read) { Instructions::Count(figure, "16 KiB", smallRows, 1.0, read); });
    }
    std::vector<double> ratios, hotRatios, hotRows;
    for (auto _ : state) {
        for (int read = 0; read < 4; ++read) small.Read();
        const double hot = small.Time();
        const double largeRow = large.Sample();
        ratios.push_back(largeRow / small.Sample());
        hotRatios.push_back(largeRow / hot);
        hotRows.push_back(hot);
    }
    const double largeRow = large.MedianPerRow();
    state.counters["rows"] = static_cast<double>(large.rows());
    state.counters["large_ms"] = largeRow * static_cast<double>(large.rows()) * 1e3;
    state.counters["large_row_ns"] = largeRow * 1e9;
    state.counters["small_row_ns"] = small.MedianPerRow() * 1e9;
    state.counters["small_hot_row_ns"] = HeroTableRead::Median(hotRows) * 1e9;
    state.counters["ratio"] = HeroTableRead::Median(ratios);
    state.counters["hot_ratio"] = HeroTableRead::Median(hotRatios);
    state.SetLabel(
        "target: large_ms 30 or less; ratio and hot_ratio at most 1, a large table's row costing a small one's");
}
BENCHMARK(ReadHeroTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
