#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stage::pack {

/// A table as the packer writes it, from the author's tab-separated text.
struct PackedTable {
    /// The header line, then one line a row, each led by its flag byte.
    std::string text;
    /// "text/Cfg/Hero.tsv:4: ..." for each problem, in file order.
    std::vector<std::string> errors;
};

/// Converts the author's form of a table into the packed form. The author writes a header line, then one row a line,
/// cells separated by TAB; inside a cell `\t` is a TAB, `\n` a line break and `\\` a backslash, and any other
/// backslash stays as it is. Blank lines and a CR before each LF are dropped. A packed row starts with the flag
/// byte: the digit 0, plus 1 when the row holds an escaped TAB (written as 0x07) and 2 when it holds an escaped line
/// break (written as 0x08). Text that is not UTF-8, raw bytes 0x07 or 0x08, and rows of more than 99 cells are
/// errors. `place` names the file in the errors.
PackedTable PackTable(std::string_view source, std::string_view place);

}  // namespace stage::pack
