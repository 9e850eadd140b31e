#pragma once

#include <cstdint>

namespace stage {

/// Counts the calls of the global operator new in this process, on every thread. Under a sanitizer, which keeps
/// the allocator to itself, it counts every allocation of its heap, `malloc` among them.
int64_t AllocationCount();

}  // namespace stage
