#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stage {

struct TableProblem {
    std::string file;
    /// 1-based, in the source.
    int line = 0;
    std::string message;

    /// "file:line: message"
    std::string ToString() const;
};

/// A row of a table's source, its cells unescaped.
struct TableSourceRow {
    /// 1-based, in the source.
    int line = 0;
    std::vector<std::string> cells;
};

struct CheckedTable {
    /// Empty when the source is sound.
    std::vector<TableProblem> problems;
    /// The table file as the client reads it: the header, then each row behind its flag byte, TAB and LF escaped,
    /// every row ending in LF.
    std::string packed;
    /// The rows, for the checks that read what they name.
    std::vector<TableSourceRow> rows;
};

/// Checks an author's table source against the declaration of its table, which the file's name gives
/// ("Hero.tsv" or "text/Cfg/Hero.tsv" is the Hero table), and packs it.
///
/// The source is UTF-8 text: a header line, then one row a line, cells split by TAB. Inside a cell `\t` stands for a
/// TAB, `\n` for a line break and `\\` for a backslash; any other backslash stays as it is. A CR before an LF and
/// empty lines are dropped. Every problem is reported, by line: a row of more than 99 cells or whose count of cells is
/// not the table's, a repeated key, a bad vector, number, boolean or dictionary, unclosed brackets, bad UTF-8 and the
/// bytes 0x07 and 0x08, which stand for the escapes in the packed form.
CheckedTable CheckTableSource(std::string_view fileName, std::string_view source);

}  // namespace stage
