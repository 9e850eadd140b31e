#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "platform/util/immortal.h"

namespace stage {

/// A growable list whose arrays come from, and go back to, a pool shared by every list of the element type. Readers
/// read `buffer[0]` to `buffer[size - 1]`; later slots hold whatever the array held before. An outgrown array, and
/// the array of a list that is destroyed, go back to the pool. Main thread only.
template <class T>
class BetterList {
public:
    BetterList() = default;
    BetterList(const BetterList&) = delete;
    BetterList& operator=(const BetterList&) = delete;
    ~BetterList() { _RecycleBuffer(std::move(_array)); }

    T* buffer = nullptr;
    int size = 0;

    /// The length of the array, 0 before the first `Add`.
    int length() const { return _array.length; }

    void Add(const T& item) {
        if (!buffer || size == _array.length) _AllocateMore();
        buffer[size++] = item;
    }

private:
    struct Array {
        std::unique_ptr<T[]> data;
        int length = 0;
    };
    /// Buckets of spare arrays by exact length, in ascending order; spares are taken from the front.
    using Pool = std::map<int, std::deque<Array>>;

    /// At least 32 slots, else twice the length: the spare at the front of the first bucket at least that long,
    /// else a new array of exactly that length.
    void _AllocateMore() {
        const int required = std::max(_array.length * 2, 32);
        Pool& pool = Immortal<Pool>();
        auto bucket = pool.lower_bound(required);
        if (bucket == pool.end()) bucket = pool.try_emplace(required).first;
        Array grown;
        if (!bucket->second.empty()) {
            grown = std::move(bucket->second.front());
            bucket->second.pop_front();
        } else {
            grown = {std::make_unique<T[]>(static_cast<size_t>(required)), required};
        }
        std::copy_n(_array.data.get(), size, grown.data.get());
        _RecycleBuffer(std::exchange(_array, std::move(grown)));
        buffer = _array.data.get();
    }

    static void _RecycleBuffer(Array&& dirty) {
        if (dirty.data) Immortal<Pool>()[dirty.length].push_back(std::move(dirty));
    }

    Array _array;
};

}  // namespace stage
