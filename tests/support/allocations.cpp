/*
 * Counts heap allocations for the whole process. In a normal build it replaces the global operator
 * new and delete; under a sanitizer it leaves those alone and counts through a malloc hook. A
 * caller compares two readings of the total.
 */
#include "support/allocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Initialised as a constant, so allocations made by other static initialisers already find a valid
// counter. Relaxed order is enough because no other data depends on it.
std::atomic<int64_t> allocations{0};

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The sanitizer's own operator new stays, with its checks; its heap tells of each allocation.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t) {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

// The variable exists for its initialiser, which installs the hook before main.
const int hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, nullptr);

}  // namespace

#else

namespace {

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Each delete form must free with std::free, because the memory came from malloc.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

#endif

namespace stage {

int64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace stage
