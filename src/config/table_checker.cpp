/*
 * Splits an author's table text into rows, checks the cells against the C++ types declared for
 * their columns, and packs the rows for the client. CheckTableSource drives it: SplitSource first,
 * then CheckRows for the table whose name matches, then Pack. The CheckCell overloads are chosen
 * by a std::type_identity tag of the column's type, and those for lists and dictionaries call back
 * into the others for their elements. A problem does not stop the run: it is appended to one list
 * shared through Problems, and the packed text is built whatever was found.
 */
#include "config/table_checker.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <type_traits>

#include "config/cfg_tables.h"
#include "platform/util/format.h"

namespace stage {
namespace {

// Collects into a list owned by the caller. Both members only refer to outside data, so an
// instance must not outlive the file name or the list; Add copies the name into each problem.
class Problems {
public:
    Problems(std::string_view file, std::vector<TableProblem>& list) : _file(file), _list(list) {}
    void Add(int line, std::string message) { _list.push_back({std::string(_file), line, std::move(message)}); }

private:
    std::string_view _file;
    std::vector<TableProblem>& _list;
};

/// A row may hold at most this many cells: the reader splits no more.
constexpr size_t MAX_CELLS = 99;

/// The header, and the rows after it with their cells split at TABs and unescaped: `\t` is a TAB, `\n` a line
/// break, `\\` a backslash, and any other backslash stays as it is.
std::vector<TableSourceRow> SplitSource(std::string_view source, std::string& header, Problems& problems) {
    std::vector<TableSourceRow> rows;
    // The header and empty lines are counted too, so a reported number matches the line in the
    // source.
    for (int line = 1; !source.empty(); ++line) {
        const size_t end = source.find('\n');
        std::string_view text = source.substr(0, end);
        // A last line without LF takes all that is left; adding 1 to npos would wrap to 0 and the
        // loop would never end.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (text.ends_with('\r')) text.remove_suffix(1);
        if (line == 1) {
            header = text;
            continue;
        }
        if (text.empty()) continue;
        TableSourceRow& row = rows.emplace_back();
        row.line = line;
        // Growing the vector may move its strings, so this pointer is taken anew at each TAB.
        std::string* cell = &row.cells.emplace_back();
        for (size_t at = 0; at < text.size(); ++at) {
            const char letter = text[at];
            // The NUL stands in after the last character, so a backslash at the end of a line
            // matches no escape and is kept.
            const char next = at + 1 < text.size() ? text[at + 1] : '\0';
            if (letter == '\t') {
                cell = &row.cells.emplace_back();
            } else if (letter == '\\' && (next == 't' || next == 'n' || next == '\\')) {
                *cell += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
                // The second character is consumed with the backslash. In `\\t` the first two
                // characters give one backslash and the t stays a plain letter, not a TAB.
                ++at;
            } else {
                *cell += letter;
            }
        }
        // The row is reported but kept, so its cells are still checked and packed.
        if (row.cells.size() > MAX_CELLS) {
            problems.Add(line, Format("{0} cells, but a row holds at most {1}", row.cells.size(), MAX_CELLS));
        }
    }
    return rows;
}

// This and TextOf reinterpret the same memory without copying, so the result is valid only as long
// as the text behind it.
CellBytes BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string_view TextOf(CellBytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The number must fill the whole text and fit 32 bits: "12x" stops early, 2147483648 is out of
// range, and from_chars takes neither a leading plus nor a space.
bool IsInteger(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool IsDecimal(std::string_view text) {
    size_t at = text.starts_with('-') ? 1 : 0;
    int digits = 0, points = 0;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9') {
            // The point is counted inside the condition, so a second one, as in "1.2.3", falls
            // through to the refusal. Exponents and a plus sign are refused there too.
            ++digits;
        } else if (text[at] == '.' && points++ == 0) {
        } else {
            return false;
        }
    }
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    // At least one digit is needed, which refuses "-" and ".". The value is read as a double to
    // compare it with the float range: 1 followed by 39 zeros fits a double but is refused here.
    return digits > 0 && std::abs(value) <= std::numeric_limits<float>::max();
}

/// What is wrong with a cell of type T, or nothing.
std::string CheckCell(std::string_view text, std::type_identity<int>) {
    return text.empty() || IsInteger(text) ? "" : Format("\"{0}\" is no integer", text);
}
std::string CheckCell(std::string_view text, std::type_identity<float>) {
    return text.empty() || IsDecimal(text) ? "" : Format("\"{0}\" is no decimal number", text);
}
std::string CheckCell(std::string_view text, std::type_identity<bool>) {
    return text.empty() || text == "0" || text == "1" || text == "TRUE" || text == "FALSE"
               ? ""
               : Format("\"{0}\" is no boolean: write 1, 0, TRUE or FALSE", text);
}
// Text takes any content; its bytes are checked apart, by CheckBytes.
std::string CheckCell(std::string_view, std::type_identity<CfgText>) {
    return "";
}
std::string CheckCell(std::string_view text, std::type_identity<Vec3>) {
    if (text.empty()) return "";
    const size_t first = text.find('_');
    const size_t second = first == std::string_view::npos ? first : text.find('_', first + 1);
    // The tests run left to right, so nothing is cut out before both separators are known. For
    // "1_-2.5_3" they stand at 1 and 6, and the middle part is the 4 characters from 2, "-2.5". An
    // empty part, as in "1__3", has no digits and fails.
    const bool sound = second != std::string_view::npos && text.find('_', second + 1) == std::string_view::npos &&
                       IsDecimal(text.substr(0, first)) && IsDecimal(text.substr(first + 1, second - first - 1)) &&
                       IsDecimal(text.substr(second + 1));
    return sound ? "" : Format("\"{0}\" is no vector: write x_y_z", text);
}

/// Brackets that do not close lose the list's last element.
std::string CheckBrackets(std::string_view text) {
    // Both kinds of bracket share one count: "[1,2" ends at 1 and is reported.
    int depth = 0;
    for (const char letter : text) {
        if (letter == '[' || letter == '{') ++depth;
        if (letter == ']' || letter == '}') --depth;
        if (letter == ',' && depth == 0) depth = 0;
    }
    return depth == 0 ? "" : Format("\"{0}\" has brackets that do not close", text);
}

// The overloads for the element types must stand above this template: a tag such as
// type_identity<int> lets argument-dependent lookup search only namespace std, so a later overload
// in this namespace would not be found.
template <class T>
std::string CheckCell(std::string_view text, std::type_identity<std::vector<T>>) {
    if (std::string brackets = CheckBrackets(text); !brackets.empty()) return brackets;
    std::string problem;
    NewByteConverter::ForEachSegment(BytesOf(text), ',', [&](CellBytes segment) {
        // Only the first bad element is kept, so a cell gives one message.
        if (problem.empty()) problem = CheckCell(TextOf(segment), std::type_identity<T>{});
    });
    return problem;
}

template <class K, class V>
std::string CheckCell(std::string_view text, std::type_identity<std::unordered_map<K, V>>) {
    if (std::string brackets = CheckBrackets(text); !brackets.empty()) return brackets;
    std::string problem;
    std::set<std::string, std::less<>> keys;
    NewByteConverter::ForEachSegment(BytesOf(text), ',', [&](CellBytes segment) {
        // This leaves only the callback for one segment; the walk itself goes on, and later
        // segments are skipped here.
        if (!problem.empty()) return;
        const std::string_view pair = TextOf(segment);
        // The first colon splits the pair, so "a:b:c" is the key "a" with the value "b:c".
        const size_t colon = pair.find(':');
        if (colon == std::string_view::npos) {
            problem = Format("\"{0}\" is no key:value pair", pair);
            return;
        }
        const std::string_view key = pair.substr(0, colon);
        problem = CheckCell(key, std::type_identity<K>{});
        if (problem.empty()) problem = CheckCell(pair.substr(colon + 1), std::type_identity<V>{});
        if (problem.empty() && !keys.emplace(key).second) problem = Format("the key {0} is repeated", key);
    });
    return problem;
}

/// Sound UTF-8, and no byte that the escapes would turn into a separator.
std::string CheckBytes(std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<uint8_t>(text[at]);
        // Pack writes these two bytes in place of a TAB and a line break inside a cell, so a raw
        // one could not be told from an escape.
        if (byte == 0x07 || byte == 0x08) return Format("the control byte {0:X2} is not allowed", byte);
        if (byte < 0x80) continue;
        int following = 0;
        NewTabConfReader::IsSingleChar(byte, following);
        // A byte from 0x80 up with no following bytes cannot begin a character.
        if (following == 0) return "bad UTF-8";
        for (int next = 1; next <= following; ++next) {
            // Each following byte must have the form 10xxxxxx, and the cell must not end in the
            // middle of the character.
            if (at + next >= text.size() || (static_cast<uint8_t>(text[at + next]) & 0xC0) != 0x80) return "bad UTF-8";
        }
        // Skips the following bytes, and the loop's own step passes the first one: with 2
        // following, a character at 0 leads to 3.
        at += static_cast<size_t>(following);
    }
    return "";
}

/// The key as it will be compared: the converted number for a number key.
template <class Key>
std::string KeyText(std::string_view cell) {
    // Two spellings that convert to the same number therefore count as one key.
    if constexpr (std::is_same_v<Key, int>) {
        return std::to_string(NewByteConverter::ToInt32(BytesOf(cell)));
    } else {
        return std::string(cell);
    }
}

/// "cell 3 (layer)"; a cell beyond the declaration has only its number.
std::string CellName(const std::vector<std::string_view>& names, size_t cell) {
    if (cell >= names.size()) return Format("cell {0}", cell + 1);
    return Format("cell {0} ({1})", cell + 1, names[cell]);
}

template <class Row>
void CheckRows(const std::vector<TableSourceRow>& rows, Problems& problems) {
    constexpr size_t columns = CfgColumnCount<Row>;
    std::set<std::string, std::less<>> keys;
    const std::vector<std::string_view> names = CfgColumnNames<Row>();
    for (const TableSourceRow& row : rows) {
        // A wrong count does not end the row's checks; the cells that are there are still
        // examined.
        if (row.cells.size() != columns) {
            problems.Add(row.line,
                         Format("{0} cells where the table {1} has {2}", row.cells.size(), Row::TABLE.name, columns));
        }
        // Runs over the cells present, not the declared columns, so surplus cells have their bytes
        // checked as well.
        for (size_t cell = 0; cell < row.cells.size(); ++cell) {
            if (std::string problem = CheckBytes(row.cells[cell]); !problem.empty()) {
                problems.Add(row.line, Format("{0}: {1}", CellName(names, cell), problem));
            }
        }
        // Column types are known only at compile time, so this lambda, called at once, unfolds the
        // indices 0 to columns - 1 into one check each.
        [&]<size_t... Column>(std::index_sequence<Column...>) {
            const auto check = [&]<size_t C>(std::integral_constant<size_t, C>) {
                // A short row has no cell for this column; the count reported above already covers
                // it.
                if (C >= row.cells.size()) return;
                using Type = CfgColumnType<Row, C>;
                if (std::string problem = CheckCell(row.cells[C], std::type_identity<Type>{}); !problem.empty()) {
                    problems.Add(row.line, Format("{0}: {1}", CellName(names, C), problem));
                }
            };
            (check(std::integral_constant<size_t, Column>{}), ...);
        }
        (std::make_index_sequence<columns>{});
        // The first cell is the key. The first row with a key passes, and each later one is
        // reported at its own line.
        if (!row.cells.empty() && !keys.emplace(KeyText<CfgKey<Row>>(row.cells[0])).second) {
            problems.Add(row.line, Format("the key {0} is repeated", row.cells[0]));
        }
    }
}

std::string Pack(const std::string& header, const std::vector<TableSourceRow>& rows) {
    std::string packed = header + '\n';
    for (const TableSourceRow& row : rows) {
        // '0' is 0x30, with its two lowest bits clear, so setting bit 1 for a TAB and bit 2 for a
        // line break gives the digits '1', '2' or, for both, '3'.
        char flag = '0';
        // The flag is known only after the cells are written, so its place is kept as an index,
        // which stays valid when the string reallocates.
        const size_t flagAt = packed.size();
        packed += flag;
        for (size_t cell = 0; cell < row.cells.size(); ++cell) {
            if (cell > 0) packed += '\t';
            for (const char letter : row.cells[cell]) {
                if (letter == '\t') {
                    flag |= 1;
                    packed += '\x07';
                } else if (letter == '\n') {
                    flag |= 2;
                    packed += '\x08';
                } else {
                    packed += letter;
                }
            }
        }
        packed[flagAt] = flag;
        packed += '\n';
    }
    return packed;
}

// The folder is cut off first, so a dot in its name does no harm; then the name ends at its first
// dot, and "Hero.v2.tsv" gives "Hero". The result is a view into the argument.
std::string_view TableName(std::string_view fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    return fileName.substr(0, fileName.find('.'));
}

}  // namespace

std::string TableProblem::ToString() const {
    return Format("{0}:{1}: {2}", file, line, message);
}

CheckedTable CheckTableSource(std::string_view fileName, std::string_view source) {
    CheckedTable checked;
    Problems problems(fileName, checked.problems);
    std::string header;
    std::vector<TableSourceRow> rows = SplitSource(source, header, problems);
    bool known = false;
    ForEachCfgTable([&]<class Row>(std::type_identity<Row>) {
        // Leaves only the callback for this table.
        if (Row::TABLE.name != TableName(fileName)) return;
        known = true;
        CheckRows<Row>(rows, problems);
    });
    // Without a declaration the rows go unchecked, so this problem must be present to keep the
    // result from looking sound.
    if (!known) problems.Add(1, Format("there is no table named {0}", TableName(fileName)));
    // Packed even when problems were found, so a caller must look at the list first. It has to
    // come before the rows are moved out below.
    checked.packed = Pack(header, rows);
    checked.rows = std::move(rows);
    return checked;
}

}  // namespace stage
