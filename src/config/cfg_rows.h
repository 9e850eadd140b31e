#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace stage {

/// The rows of a table in file order, in blocks that never move, so that a row keeps its address for the table's
/// life. The first block holds 16 rows and each next one twice the last, up to 4,096: a small table takes little
/// memory, a large one fills its blocks in the order it reads them, with one allocation for thousands of rows.
template <class Row>
class CfgRows {
public:
    static constexpr size_t FirstBlock = 16, LargestBlock = 4096;

    CfgRows() = default;
    CfgRows(const CfgRows&) = delete;
    CfgRows& operator=(const CfgRows&) = delete;
    CfgRows(CfgRows&& other) noexcept { _Take(other); }
    CfgRows& operator=(CfgRows&& other) noexcept {
        if (this != &other) {
            _Clear();
            _Take(other);
        }
        return *this;
    }
    ~CfgRows() { _Clear(); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = const Row&;

        const_iterator() = default;
        reference operator*() const { return *_at; }
        pointer operator->() const { return _at; }
        const_iterator& operator++() {
            if (++_at == _blockEnd) _Enter(_block + 1);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& other) const { return _at == other._at; }

    private:
        friend class CfgRows;
        const_iterator(const CfgRows* rows, size_t block) : _rows(rows) { _Enter(block); }
        void _Enter(size_t block) {
            _block = block;
            if (block < _rows->_blocks.size()) {
                _at = _rows->_blocks[block].rows;
                _blockEnd = _at + _rows->_blocks[block].count;
            } else {
                _at = _blockEnd = nullptr;
            }
        }

        const CfgRows* _rows = nullptr;
        size_t _block = 0;
        const Row* _at = nullptr;
        const Row* _blockEnd = nullptr;
    };
    using iterator = const_iterator;
    using value_type = Row;

    const_iterator begin() const { return _size ? const_iterator(this, 0) : end(); }
    const_iterator end() const { return {}; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    const Row& back() const { return _blocks.back().rows[_blocks.back().count - 1]; }
    /// Row `index`, below `size()`.
    const Row& operator[](size_t index) const {
        for (const Block& block : _blocks) {
            if (index < block.count) return block.rows[index];
            index -= block.count;
        }
        std::terminate();
    }

    /// A new last row, default-made.
    Row& emplace_back() {
        if (_blocks.empty() || _blocks.back().count == _blocks.back().capacity) {
            const size_t capacity = _blocks.empty() ? FirstBlock : std::min(2 * _blocks.back().capacity, LargestBlock);
            _blocks.push_back({std::allocator<Row>().allocate(capacity), 0, capacity});
        }
        Block& block = _blocks.back();
        Row* row = std::construct_at(block.rows + block.count);
        ++block.count;
        ++_size;
        return *row;
    }
    /// Takes the last row away.
    void pop_back() {
        Block& block = _blocks.back();
        std::destroy_at(block.rows + --block.count);
        --_size;
    }

private:
    struct Block {
        Row* rows;
        size_t count;
        size_t capacity;
    };

    void _Take(CfgRows& other) {
        _blocks = std::move(other._blocks);
        _size = std::exchange(other._size, 0);
        other._blocks.clear();
    }
    void _Clear() {
        for (Block& block : _blocks) {
            std::destroy_n(block.rows, block.count);
            std::allocator<Row>().deallocate(block.rows, block.capacity);
        }
        _blocks.clear();
        _size = 0;
    }

    std::vector<Block> _blocks;
    size_t _size = 0;
};

/// The rows of a table by key: one array of keys and row addresses, open-addressed and at most half full, so that a
/// lookup is mostly one probe and adding a row allocates nothing but when the array doubles.
template <class Key, class Row>
class CfgIndex {
public:
    CfgIndex() : _slots(16), _shift(60) {}

    const Row* Find(const Key& key) const {
        for (size_t at = _Home(key);; at = (at + 1) & (_slots.size() - 1)) {
            const Slot& slot = _slots[at];
            if (!slot.row) return nullptr;
            if (slot.key == key) return slot.row;
        }
    }

    /// Adds `row` under `key`; false, changing nothing, when the key has a row already.
    bool Add(const Key& key, const Row* row) {
        if ((_count + 1) * 2 > _slots.size()) _Grow();
        for (size_t at = _Home(key);; at = (at + 1) & (_slots.size() - 1)) {
            Slot& slot = _slots[at];
            if (!slot.row) {
                slot = {key, row};
                ++_count;
                return true;
            }
            if (slot.key == key) return false;
        }
    }

    /// Starts fetching the slot where `key` is looked for first. (Never guarded by a test: g++ drops such a prefetch.)
    void Prefetch(const Key& key) const { __builtin_prefetch(&_slots[_Home(key)]); }

    size_t size() const { return _count; }

private:
    struct Slot {
        Key key{};
        const Row* row = nullptr;
    };

    /// A key's first slot: the top bits of its hash times the golden ratio, so that keys in steps of a power of two
    /// (ids as c × 100 + n, or multiples of 1,024) spread as well as consecutive ones.
    size_t _Home(const Key& key) const {
        return static_cast<size_t>((static_cast<uint64_t>(std::hash<Key>()(key)) * 0x9E3779B97F4A7C15ull) >> _shift);
    }

    void _Grow() {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(2 * old.size(), Slot{});
        _shift = 64 - std::countr_zero(_slots.size());
        for (const Slot& slot : old) {
            if (!slot.row) continue;
            size_t at = _Home(slot.key);
            while (_slots[at].row) at = (at + 1) & (_slots.size() - 1);
            _slots[at] = slot;
        }
    }

    std::vector<Slot> _slots;
    int _shift;
    size_t _count = 0;
};

}  // namespace stage
