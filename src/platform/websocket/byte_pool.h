#pragma once

#include <mutex>
#include <vector>

#include "platform/util/file.h"

namespace stage {

/// Spare byte buffers, lent and given back across threads: received frames and the packers' arrays come from here, so
/// steady traffic allocates nothing. Safe on any thread.
class BytePool {
public:
    /// An empty buffer with room for at least `capacity` bytes.
    static Bytes Take(size_t capacity);
    /// Keeps the buffer's memory for a later Take. Very large buffers, and buffers beyond a few dozen, are let go.
    static void Give(Bytes&& bytes);
};

}  // namespace stage
