#pragma once

#include <stdexcept>
#include <vector>

namespace stage {

/// A binary min-heap of records, kept in slots 1 to `count`; slot 0 stays empty. It holds the records without owning
/// them. Equal records come out in no particular order.
template <class TElem>
requires requires(const TElem& a, const TElem& b) {
    { a.CompareTo(b) } -> std::convertible_to<int>;
}
class ReusableBinaryHeap {
public:
    explicit ReusableBinaryHeap(int capacity) : _elems(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1) {}

    int count() const { return _curSize; }
    /// The raw slot, 1-based; beyond the slots is an out-of-range error.
    TElem* operator[](int indx) const {
        if (indx < 0) throw std::out_of_range("BineryHeap index");
        return _elems.at(static_cast<size_t>(indx));
    }
    int slotCount() const { return static_cast<int>(_elems.size()); }

    /// The smallest record; throws "BineryHeap empty" when there is none.
    TElem* top() const {
        if (_curSize == 0) throw std::out_of_range("BineryHeap empty");
        return _elems[1];
    }

    void Add(TElem* elem) {
        if (static_cast<size_t>(_curSize) + 1 == _elems.size()) _elems.resize(_elems.size() * 2, nullptr);
        int hole = ++_curSize;
        while (hole > 1 && elem->CompareTo(*_elems[hole / 2]) < 0) {
            _elems[hole] = _elems[hole / 2];
            hole /= 2;
        }
        _elems[hole] = elem;
    }

    /// False, with null, on an empty heap.
    bool RemoveTop(TElem*& topElem) {
        if (_curSize == 0) {
            topElem = nullptr;
            return false;
        }
        topElem = _elems[1];
        _elems[1] = _elems[_curSize];
        _elems[_curSize] = nullptr;
        if (--_curSize > 0) _PercolateDown(1);
        return true;
    }

private:
    void _PercolateDown(int hole) {
        TElem* kept = _elems[hole];
        for (int child = hole * 2; child <= _curSize; child = hole * 2) {
            if (child != _curSize && _elems[child + 1]->CompareTo(*_elems[child]) < 0) ++child;
            if (_elems[child]->CompareTo(*kept) >= 0) break;
            _elems[hole] = _elems[child];
            hole = child;
        }
        _elems[hole] = kept;
    }

    int _curSize = 0;
    std::vector<TElem*> _elems;
};

}  // namespace stage
