#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/log/logcat.h"
#include "platform/util/immortal.h"

namespace stage {

template <class T>
class SgltonObjPool;

/// A record that is taken from `ObjPool` and given back to it instead of being made and freed.
///
/// `OnReuse` runs when the record goes back, never when it is taken, so it must leave the record as its default
/// constructor does: references dropped, lists and counters cleared, its own pooled members given back.
class IReusableObj {
public:
    virtual ~IReusableObj() = default;
    virtual void OnReuse() = 0;

    /// Grows by one at every return. Whoever keeps a record across a frame or a call into Lua keeps this with it
    /// (`PooledRef`), so that the record's next tenant is not taken for the old one.
    uint32_t generation() const { return _generation; }

protected:
    IReusableObj() = default;
    IReusableObj(const IReusableObj&) = default;
    IReusableObj& operator=(const IReusableObj&) = default;

private:
    template <class T>
    friend class SgltonObjPool;

    uint32_t _generation = 0;
    bool _spare = false;
};

/// Marks records that may live in a `ReusableBinaryHeap`.
class IReusableCollectionElem : public IReusableObj {};

/// A pooled record kept beyond the present call: null once the record has been given back.
template <class T>
class PooledRef {
public:
    PooledRef() = default;
    PooledRef(T* record) : _record(record), _generation(record ? record->generation() : 0) {}

    T* Get() const { return _record && _record->generation() == _generation ? _record : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* _record = nullptr;
    uint32_t _generation = 0;
};

template <class T>
concept Poolable = std::derived_from<T, IReusableObj> && std::default_initializable<T>;

/// The spare records of one type. Records are never freed: the pool keeps every one it has made. Safe on any thread,
/// as the connection's threads take and return their message records too.
template <class T>
class SgltonObjPool {
public:
    static SgltonObjPool& Instance() { return Immortal<SgltonObjPool>(); }

    SgltonObjPool() { _pool.reserve(16); }

    /// The record returned last, or a new one.
    T* Get() {
        const std::lock_guard lock(_mutex);
        if (_pool.empty()) return _made.emplace_back(std::make_unique<T>()).get();
        T* record = _pool.back();
        _pool.pop_back();
        record->_spare = false;
        return record;
    }

    /// Resets the record with `OnReuse` and keeps it. A null record is ignored; a second return of a spare record
    /// asserts in debug builds and is ignored otherwise.
    void Reuse(T* record) {
        if (!record) return;
        {
            const std::lock_guard lock(_mutex);
            assert(!record->_spare && "record returned twice");
            if (record->_spare) return;
            record->_spare = true;
            ++record->_generation;
        }
        // Outside the lock: `OnReuse` may give back members of the same type.
        record->OnReuse();
        const std::lock_guard lock(_mutex);
        _pool.push_back(record);
    }

private:
    std::mutex _mutex;
    std::vector<T*> _pool;
    std::vector<std::unique_ptr<T>> _made;
};

/// The shared pool of short-lived records, one spare list per record type.
class ObjPool {
public:
    template <Poolable T>
    static T* Get() {
        return SgltonObjPool<T>::Instance().Get();
    }

    /// Gives the record back to the spare list of its static type, and empties the caller's variable.
    template <Poolable T>
    static void Reuse(T*& record) {
        SgltonObjPool<T>::Instance().Reuse(std::exchange(record, nullptr));
    }
    template <Poolable T>
    static void Reuse(T*&& record) {
        SgltonObjPool<T>::Instance().Reuse(record);
    }
};

/// Lends plain lists by least capacity, for lists that live within one operation. Main thread only.
template <class T>
class IListPool {
public:
    /// An empty list of at least that capacity: the first free one large enough, else the last free one enlarged,
    /// else a new one.
    static std::vector<T>* Get(int capacity) {
        State& state = Immortal<State>();
        const size_t wanted = capacity > 0 ? static_cast<size_t>(capacity) : 0;
        std::vector<T>* remembered = nullptr;
        size_t rememberedAt = 0;
        for (size_t position = 0; position < state.lists.size(); ++position) {
            if (state.lent[position]) continue;
            std::vector<T>* list = state.lists[position].get();
            if (list->capacity() >= wanted) {
                state.lent[position] = true;
                return list;
            }
            remembered = list;
            rememberedAt = position;
        }
        if (remembered) {
            remembered->reserve(wanted);
            state.lent[rememberedAt] = true;
            return remembered;
        }
        auto& made = state.lists.emplace_back(std::make_unique<std::vector<T>>());
        made->reserve(wanted);
        state.lent.push_back(true);
        return made.get();
    }

    /// Empties the list and takes it back. A list that the pool did not lend is emptied and reported.
    static void Release(std::vector<T>* list) {
        if (!list) return;
        list->clear();
        State& state = Immortal<State>();
        for (size_t position = 0; position < state.lists.size(); ++position) {
            if (state.lists[position].get() == list) {
                state.lent[position] = false;
                return;
            }
        }
        Logcat::Warn("error release List");
    }

private:
    struct State {
        std::vector<std::unique_ptr<std::vector<T>>> lists;
        std::vector<bool> lent;
    };
};

}  // namespace stage
