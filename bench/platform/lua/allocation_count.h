#pragma once

#include <cstdint>

namespace stage {

/// Blocks from operator new on this thread since the benchmarks began. Counting them replaces the global operator new
/// of the benchmark binary.
uint64_t AllocationCount();

}  // namespace stage
