/*
 * Recycles byte buffers through a mutex-guarded stack, so Take reuses the buffer given back last
 * and Give refuses oversized or surplus ones.
 */
#include "platform/websocket/byte_pool.h"

#include "platform/util/immortal.h"

namespace stage {
namespace {

constexpr size_t MAX_SPARES = 64;
constexpr size_t MAX_KEPT_CAPACITY = 1 << 20;

struct Spares {
    std::mutex mutex;
    std::vector<Bytes> buffers;
};

}  // namespace

Bytes BytePool::Take(size_t capacity) {
    Bytes bytes;
    {
        auto& spares = Immortal<Spares>();
        const std::lock_guard lock(spares.mutex);
        if (!spares.buffers.empty()) {
            bytes = std::move(spares.buffers.back());
            spares.buffers.pop_back();
        }
    }
    // Cleared and grown outside the lock, so an allocation here holds up no other thread.
    bytes.clear();
    bytes.reserve(capacity);
    return bytes;
}

void BytePool::Give(Bytes&& bytes) {
    if (bytes.capacity() > MAX_KEPT_CAPACITY) {
        // The parameter is only a reference, so swapping with an empty temporary frees the
        // caller's memory right here.
        Bytes().swap(bytes);
        return;
    }
    auto& spares = Immortal<Spares>();
    const std::lock_guard lock(spares.mutex);
    if (spares.buffers.size() < MAX_SPARES) spares.buffers.push_back(std::move(bytes));
}

}  // namespace stage
