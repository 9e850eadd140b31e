#pragma once

#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace stage {

/// A list with a map from item to index: membership, lookup and removal cost one map probe. Removal swaps the last
/// item into the hole, so there is no order to insert into; walk it by index from 0 to `Count() - 1`.
template <class T>
class UIndexedSet {
public:
    explicit UIndexedSet(int capacity = 0) {
        const size_t room = capacity > 0 ? static_cast<size_t>(capacity) : 0;
        m_List.reserve(room);
        m_Dictionary.reserve(room);
    }

    /// An item already present is left where it is.
    void Add(const T& item) { AddUnique(item); }
    /// False when the item is present.
    bool AddUnique(const T& item) {
        if (!m_Dictionary.try_emplace(item, static_cast<int>(m_List.size())).second) return false;
        m_List.push_back(item);
        return true;
    }
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    /// Moves the last item into `index`. Out of range throws and changes nothing.
    void RemoveAt(int index) {
        _Check(index);
        m_Dictionary.erase(m_List[static_cast<size_t>(index)]);
        if (static_cast<size_t>(index) != m_List.size() - 1) {
            m_List[static_cast<size_t>(index)] = std::move(m_List.back());
            m_Dictionary[m_List[static_cast<size_t>(index)]] = index;
        }
        m_List.pop_back();
    }

    const T& operator[](int index) const {
        _Check(index);
        return m_List[static_cast<size_t>(index)];
    }
    /// Replaces the item at `index`. A value that stands at another index is refused.
    void Set(int index, const T& value) {
        _Check(index);
        const int present = IndexOf(value);
        if (present == index) return;
        if (present >= 0) throw std::invalid_argument("UIndexedSet already holds the value at another index");
        m_Dictionary.erase(m_List[static_cast<size_t>(index)]);
        m_List[static_cast<size_t>(index)] = value;
        m_Dictionary.emplace(value, index);
    }

    int IndexOf(const T& item) const {
        const auto entry = m_Dictionary.find(item);
        return entry == m_Dictionary.end() ? -1 : entry->second;
    }
    bool Contains(const T& item) const { return m_Dictionary.contains(item); }
    void Clear() {
        m_List.clear();
        m_Dictionary.clear();
    }
    /// Copies the items in order into `array` from `arrayIndex` on; too little room throws.
    void CopyTo(std::span<T> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) + m_List.size() > array.size()) {
            throw std::out_of_range("UIndexedSet.CopyTo: the array is too short");
        }
        std::copy(m_List.begin(), m_List.end(), array.begin() + arrayIndex);
    }
    int Count() const { return static_cast<int>(m_List.size()); }
    bool IsReadOnly() const { return false; }

    /// Always refused.
    [[noreturn]] void Insert(int, const T&) {
        throw std::logic_error(
            "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }

private:
    void _Check(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= m_List.size()) throw std::out_of_range("UIndexedSet index");
    }

    std::vector<T> m_List;
    std::unordered_map<T, int> m_Dictionary;
};

}  // namespace stage
