#pragma once

#include <cstdint>

namespace stage {

/// Counts the calls of the global operator new in this process, on every thread.
int64_t AllocationCount();

}  // namespace stage
