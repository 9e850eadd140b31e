/*
 * Converts an author's tab-separated table into packed lines, one line at a time. After the
 * header, each row is walked by UTF-8 sequence, its escapes become single control bytes, and a
 * leading flag tells which of them it holds. A bad row is reported and left out while the rest
 * goes on, so one call can report several rows.
 */
#include "pack/table_text.h"

#include <fmt/format.h>

namespace stage::pack {
namespace {

constexpr int MAX_CELLS = 99;
// A real TAB or line break would split the cell or the row, so these bytes take their place. That
// is why the source may not contain them itself.
constexpr char ESCAPED_TAB = 0x07, ESCAPED_LINE_BREAK = 0x08;

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does.
size_t SequenceLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The top bits of the first byte give the length: 0xC3 >> 5 is 0x6, so two bytes. A
    // continuation byte such as 0x80 matches no case and gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t next = 1; next < length; ++next) {
        if ((static_cast<unsigned char>(text[at + next]) >> 6) != 0x2) return 0;
    }
    return length;
}

}  // namespace

PackedTable PackTable(std::string_view source, std::string_view place) {
    PackedTable table;
    size_t lineNumber = 0;
    while (!source.empty()) {
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        // Blank lines are counted too, so the numbers in errors match the author's file.
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const auto fail = [&](const std::string& what) {
            table.errors.push_back(fmt::format("{}:{}: {}", place, lineNumber, what));
        };
        // The header gets no flag byte, and its escapes stay as written.
        if (lineNumber == 1) {
            table.text.append(line).push_back('\n');
            continue;
        }
        if (line.empty()) continue;

        // Holds the place of the flag, which is known only at the end of the row.
        std::string row(1, '0');
        int flag = 0, cells = 1;
        bool isValid = true;
        for (size_t at = 0; at < line.size();) {
            const size_t length = SequenceLength(line, at);
            if (length == 0) {
                fail(fmt::format("byte {} of the line is not UTF-8", at + 1));
                isValid = false;
                break;
            }
            const char letter = line[at];
            if (letter == ESCAPED_TAB || letter == ESCAPED_LINE_BREAK) {
                fail(fmt::format("byte {} of the line is the control byte 0x0{}, which a table cannot hold", at + 1,
                                 static_cast<int>(letter)));
                isValid = false;
                break;
            }
            // The cell a\tb becomes a, 0x07, b and sets flag 1; a \n elsewhere in the row makes
            // the flag 3.
            if (letter == '\\' && at + 1 < line.size() && (line[at + 1] == 't' || line[at + 1] == 'n')) {
                const bool isTab = line[at + 1] == 't';
                row.push_back(isTab ? ESCAPED_TAB : ESCAPED_LINE_BREAK);
                flag |= isTab ? 1 : 2;
                at += 2;
                continue;
            }
            // Takes both backslashes at once, so that \\t gives a backslash and a t, not an
            // escaped TAB.
            if (letter == '\\' && at + 1 < line.size() && line[at + 1] == '\\') {
                row.push_back('\\');
                at += 2;
                continue;
            }
            // Only a real TAB gets here, so 98 of them make the 99 cells allowed.
            if (letter == '\t') ++cells;
            row.append(line.substr(at, length));
            at += length;
        }
        if (!isValid) continue;
        if (cells > MAX_CELLS) {
            fail(fmt::format("{} cells, but a row holds at most {}", cells, MAX_CELLS));
            continue;
        }
        row[0] = static_cast<char>('0' + flag);
        table.text.append(row).push_back('\n');
    }
    return table;
}

}  // namespace stage::pack
