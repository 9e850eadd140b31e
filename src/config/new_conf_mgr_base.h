#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/util/log.h"
#include "config/cfg_rows.h"
#include "config/new_byte_converter.h"
#include "config/new_tab_conf_reader.h"
#include "platform/util/immortal.h"

namespace stage {

/// What a row class says of its table: its name (the file is "Cfg/<name>.txt"), its fixed id, and the failure line
/// of its `GetBy` lookup, empty for a table that has none.
struct CfgTableInfo {
    std::string_view name;
    int cfgId = 0;
    std::string_view failureLine;
};

/// A row class: plain fields, `TABLE`, and `COLUMNS`, its fields in cell order. The first column is the key.
template <class Row>
concept CfgRow = std::default_initializable<Row> && requires {
    { Row::TABLE } -> std::convertible_to<CfgTableInfo>;
    std::tuple_size<std::remove_cvref_t<decltype(Row::COLUMNS)>>::value;
};

template <class Row, size_t Column>
using CfgColumnType = std::remove_cvref_t<decltype(std::declval<Row&>().*std::get<Column>(Row::COLUMNS))>;

template <class Row>
using CfgKey = CfgColumnType<Row, 0>;

template <class Row>
constexpr size_t CfgColumnCount = std::tuple_size_v<std::remove_cvref_t<decltype(Row::COLUMNS)>>;

/// The name of the field that a member pointer names, read from the compiler's own spelling of the template's
/// argument ("... [with auto FIELD = &stage::UICfg::layer]"), so that it cannot drift from the declaration.
template <auto FIELD>
constexpr std::string_view CfgFieldName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr size_t argument = signature.find("FIELD = ");
    constexpr size_t end = signature.find_first_of("];", argument);
    constexpr size_t start = signature.find_last_of(':', end) + 1;
    static_assert(argument != std::string_view::npos && end != std::string_view::npos && start < end);
    return signature.substr(start, end - start);
}

/// The name of the field of cell `Column`.
template <class Row, size_t Column>
constexpr std::string_view CfgColumnName() {
    return CfgFieldName<std::get<Column>(Row::COLUMNS)>();
}

/// The names of the columns, in cell order.
template <class Row>
std::vector<std::string_view> CfgColumnNames() {
    return [&]<size_t... Column>(std::index_sequence<Column...>) {
        return std::vector<std::string_view>{CfgColumnName<Row, Column>()...};
    }
    (std::make_index_sequence<CfgColumnCount<Row>>{});
}

/// Fills the fields from the cells, one converter per field by its type. Text fields come last: their lookups in the
/// run's interned texts start first and complete while the other cells convert, so that a large table, whose texts
/// outgrow the cache, costs what a small one does a row. A key that is no text is filled first and given to `keyRead`,
/// which can start fetching where the index keeps it.
template <CfgRow Row, class KeyRead = void (*)(const CfgKey<Row>&)>
void FillHostCfg(
    Row& row, const TableRow& cells, KeyRead&& keyRead = [](const CfgKey<Row>&) {}) {
    [&]<size_t... Column>(std::index_sequence<Column...>) {
        std::array<size_t, sizeof...(Column)> hashes{};
        const auto fill = [&]<size_t C>(std::integral_constant<size_t, C>, bool texts) {
            auto& field = row.*std::get<C>(Row::COLUMNS);
            const CellBytes cell = cells.Cell(static_cast<int>(C));
            if constexpr (std::is_same_v<CfgColumnType<Row, C>, CfgText>) {
                if (texts)
                    field = NewByteConverter::ToString(cell, hashes[C]);
                else
                    hashes[C] = NewByteConverter::PrepareString(cell);
            } else if (!texts) {
                ReadCell(cell, field);
                if constexpr (C == 0) keyRead(field);
            }
        };
        (fill(std::integral_constant<size_t, Column>{}, false), ...);
        (fill(std::integral_constant<size_t, Column>{}, true), ...);
    }
    (std::make_index_sequence<CfgColumnCount<Row>>{});
}

template <CfgRow Row>
const CfgKey<Row>& KeyOf(const Row& row) {
    return row.*std::get<0>(Row::COLUMNS);
}

/// The load statistics of the tables, by table id. Nothing reads them, and no table is ever unloaded.
class NewConfWeightUnloader {
public:
    /// Errors a table file of more than 2 MiB on the console at every log level; it is read all the same.
    static void CheckSize(std::string_view cfgPath, int size);
    /// Keeps the first size given for each table.
    static void UpdateConfSizeFactor(int cfgId, int size);
    static int ConfSize(int cfgId);
};

/// The rows of one table and their index by key. Row addresses are stable for the table's life.
template <CfgRow Row>
class CfgTable {
public:
    using Key = CfgKey<Row>;

    const Row* Find(const Key& key) const { return _index.Find(key); }
    const CfgRows<Row>& rows() const { return _rows; }

    /// Adds the rows of a table file's bytes, undoing their escapes in place. A bad cell or a repeated key throws an
    /// error that names `path` and the line; the rows before it stay.
    void Read(std::span<uint8_t> bytes, std::string_view path) {
        NewTabConfReader::ReadBytes(bytes, [&](const TableRow& cells) { _Add(cells, path); });
    }

    /// The same, through the table source.
    int ReadFile(std::string_view path) {
        std::optional<std::vector<uint8_t>> bytes = NewTabConfReader::Load(path);
        if (!bytes) return 0;
        Read(*bytes, path);
        return static_cast<int>(bytes->size());
    }

private:
    /// Fills the row where it is kept, and takes it back when a cell or its key is refused.
    void _Add(const TableRow& cells, std::string_view path) {
        Row& row = _rows.emplace_back();
        try {
            FillHostCfg(row, cells, [this](const Key& key) { _index.Prefetch(key); });
        } catch (const std::exception& error) {
            _rows.pop_back();
            throw Error(Format("{0}:{1}: {2}", path, cells.line(), error.what()));
        }
        if (!_index.Add(KeyOf(row), &row)) {
            const Key key = KeyOf(row);
            _rows.pop_back();
            throw Error(Format("{0}:{1}: repeated key {2}", path, cells.line(), key));
        }
    }

    CfgRows<Row> _rows;
    CfgIndex<Key, Row> _index;
};

/// The static manager of one table: it reads the table file on the first lookup that misses, once, and keeps every
/// row for the run. A table without a file has no rows. A read that fails throws to the lookup that started it, keeps
/// the rows before the fault, and is not tried again.
template <CfgRow Row>
class NewConfMgrBase {
public:
    using Key = CfgKey<Row>;

    static std::string _GetCfgPath() { return "Cfg/" + std::string(Row::TABLE.name) + ".txt"; }

protected:
    /// Null when the table has no such row; logs nothing.
    static const Row* _TryGet(const Key& key) {
        if (const Row* row = _State().table.Find(key)) return row;
        _LoadReadConfig();
        return _State().table.Find(key);
    }
    /// The same, logging the table's failure line with the key when there is no row.
    static const Row* _Get(const Key& key) {
        const Row* row = _TryGet(key);
        if (!row) Log::Err(Row::TABLE.failureLine, key);
        return row;
    }
    static const CfgRows<Row>& _All() {
        _LoadReadConfig();
        return _State().table.rows();
    }

private:
    struct State {
        CfgTable<Row> table;
        bool tried = false;
    };
    static State& _State() { return Immortal<State>(); }

    static void _LoadReadConfig() {
        State& state = _State();
        if (state.tried) return;
        state.tried = true;
        const std::string path = _GetCfgPath();
        const int size = state.table.ReadFile(path);
        NewConfWeightUnloader::CheckSize(path, size);
        NewConfWeightUnloader::UpdateConfSizeFactor(Row::TABLE.cfgId, size);
    }
};

template <class Row>
concept HasFailureLine = !Row::TABLE.failureLine.empty();

/// The manager of a table keyed by `id`.
template <CfgRow Row>
class IdCfgMgr : public NewConfMgrBase<Row> {
public:
    using Key = CfgKey<Row>;

    static const Row* TryGetById(Key id) { return NewConfMgrBase<Row>::_TryGet(id); }
    static const Row* GetById(Key id) requires HasFailureLine<Row> { return NewConfMgrBase<Row>::_Get(id); }
};

}  // namespace stage
