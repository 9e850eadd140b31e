#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "core/pool/obj_pool.h"
#include "core/text/id_utility.h"
#include "platform/util/string_map.h"

namespace stage {

/// A small code for each type, drawn from the shared id counter on first use. It lives only in memory.
template <class T>
struct TypeHashCode {
    static int GetTypeHashCode() {
        static const int code = IdUtility::GetUniqueId();
        return code;
    }
};

/// A map with a default for missing keys. Text keys are searched without making a string.
template <class TKey, class TValue>
class IDbaseCollection : public std::conditional_t<std::is_same_v<TKey, std::string>, StringMap<TValue>,
                                                   std::unordered_map<TKey, TValue>> {
public:
    explicit IDbaseCollection(int capacity) { this->reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0); }

    void Set(const TKey& key, const TValue& value) { this->insert_or_assign(key, value); }
    template <class Key>
    TValue Get(const Key& key, const TValue& dValue) const {
        const auto entry = this->find(key);
        return entry == this->end() ? dValue : entry->second;
    }
};

/// A bag of named values, one table per value type, so that one key can hold a bool, an int and a float at once.
/// A pooled record: `OnReuse` empties the tables and keeps them.
class Dbase : public IReusableObj {
public:
    template <class T>
    void Set(std::string_view k, const T& v) {
        _GetOrCreateDbase<T>().Set(std::string(k), v);
    }

    /// `dValue` when nothing of type T is stored under `k`. Reading never makes a table.
    template <class T>
    T Get(std::string_view k, const T& dValue) const {
        const auto table = _dbase.find(TypeHashCode<T>::GetTypeHashCode());
        if (table == _dbase.end()) return dValue;
        return static_cast<const Table<T>&>(*table->second).values.Get(k, dValue);
    }

    void OnReuse() override {
        for (auto& [code, table] : _dbase) table->Clear();
    }

    /// How many types have a table.
    size_t tableCount() const { return _dbase.size(); }

private:
    struct AnyTable {
        virtual ~AnyTable() = default;
        virtual void Clear() = 0;
    };
    template <class T>
    struct Table : AnyTable {
        void Clear() override { values.clear(); }
        IDbaseCollection<std::string, T> values{16};
    };

    template <class T>
    IDbaseCollection<std::string, T>& _GetOrCreateDbase() {
        auto& table = _dbase[TypeHashCode<T>::GetTypeHashCode()];
        if (!table) table = std::make_unique<Table<T>>();
        return static_cast<Table<T>&>(*table).values;
    }

    std::unordered_map<int, std::unique_ptr<AnyTable>> _dbase;
};

}  // namespace stage
