/*
 * Swaps the plain operator new and delete for malloc and free, adding to a thread-local counter
 * before each request, so a failed one counts too.
 */
#include "platform/lua/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

thread_local uint64_t count = 0;

}  // namespace

void* operator new(size_t size) {
    ++count;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

namespace stage {

uint64_t AllocationCount() {
    return count;
}

}  // namespace stage
