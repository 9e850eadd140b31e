/*
 * Runs small byte texts through NewTabConfReader and compares the rows handed to the callback. A
 * text is a header line followed by rows that end in LF; a row starts with one flag byte, and TABs
 * separate its cells. ReadRows turns the rows into strings for the table of cases, while the other
 * tests look at counts, byte ranges and line numbers inside the callback. One test goes through
 * ReadConf, which gets its bytes from the function given to SetSource.
 */
#include "config/new_tab_conf_reader.h"

#include <gmock/gmock.h>

namespace stage {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::literals;

/// Every row's cells as texts.
Rows ReadRows(std::string_view text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    Rows rows;
    NewTabConfReader::ReadBytes(bytes, [&](const TableRow& row) {
        auto& cells = rows.emplace_back();
        for (int cell = 0; cell < row.cellCount(); ++cell) {
            const CellBytes range = row.Cell(cell);
            cells.emplace_back(range.begin(), range.end());
        }
    });
    return rows;
}

// The low two bits of the flag byte choose the unescaping: bit 0 turns 07 into TAB, bit 1 turns 08
// into LF. '0' is 0x30 and has neither, '3' is 0x33 and has both. A last row without LF is
// dropped, and a CR stays in its cell.
TEST(NewTabConfReaderTest, SplitsRowsAndCellsAfterTheHeader) {
    // The sv suffix keeps the length of each literal, so the case with a 00 flag byte does not end
    // there. Literals are split after \x07 because a following A or B would be read as another hex
    // digit.
    const std::pair<std::string_view, Rows> cases[] = {
        {""sv, {}},
        {"no line end at all"sv, {}},
        {"header\n"sv, {}},
        {"header\n0a\tb\n0\t\tc\n"sv, {{"a", "b"}, {"", "", "c"}}},
        {"h\n0a\tb\n0dropped"sv, {{"a", "b"}}},
        {"h\n0cr\r\n"sv, {{"cr\r"}}},
        {"h\n\x01"
         "A\x07"
         "B\tC\x07\n"sv,
         {{"A\tB", "C\t"}}},
        {"h\n\x00"
         "A\x07"
         "B\n"sv,
         {{"A\x07"
           "B"}}},
        {"h\n3A\x07\x08"
         "B\n0A\x07\x08\n"sv,
         {{"A\t\nB"}, {"A\x07\x08"}}},
        {"h\n1x\n\n2y\x08\n"sv, {{"x"}, {"2y\n"}}},  // the empty line's LF is the next row's flag byte
        {"h\n0\xE4\tb\tc\n"sv, {{"\xE4\tb", "c"}}},  // a stray lead byte hides the TAB and the byte after it
        {"h\n0\xC3\tb\n"sv, {{"\xC3\tb"}}},
        {"h\n0\xF0\t\t\tb\tc\n"sv, {{"\xF0\t\t\tb", "c"}}},
        {"h\n0\x80\t\xBF\t\xF8\t\xFF\n"sv, {{"\x80", "\xBF", "\xF8", "\xFF"}}},  // no lead bytes
        {"h\n0a\t\xF0"sv, {}},
    };
    for (const auto& [text, rows] : cases) EXPECT_EQ(ReadRows(text), rows) << testing::PrintToString(text);
}

// The first row has 120 TABs and so 121 cells, of which 99 are counted.
TEST(NewTabConfReaderTest, MissingCellsAreEmptyAndCellsPastNinetyNineAreIgnored) {
    std::string text = "h\n0";
    for (int cell = 0; cell < 120; ++cell) text += std::to_string(cell) + "\t";
    text += "\n0a\tb\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    std::vector<int> counts;
    // "unread" can only turn into the expected empty text if the callback has read cell 5, which
    // the two-cell row lacks.
    std::string last, beyond = "unread";
    NewTabConfReader::ReadBytes(bytes, [&](const TableRow& row) {
        counts.push_back(row.cellCount());
        last = std::string(row.Cell(row.cellCount() - 1).begin(), row.Cell(row.cellCount() - 1).end());
        beyond = std::string(row.Cell(5).begin(), row.Cell(5).end());
    });
    EXPECT_THAT(counts, ElementsAre(99, 2));
    EXPECT_EQ(last, "b");
    EXPECT_EQ(beyond, "");
}

// Offsets count from the byte after the flag. In "ab\t\tc" the cells start at 0, 3 and 4; a cell
// past the end gets the row's length, 5, and cell -1 gets 0, both with length 0.
TEST(NewTabConfReaderTest, RangesOfEmptyAndMissingCells) {
    std::string text = "h\n0ab\t\tc\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    std::vector<std::pair<int, int>> ranges;
    NewTabConfReader::ReadBytes(bytes, [&](const TableRow& row) {
        for (int cell : {-1, 0, 1, 2, 3}) {
            int start = -1, len = -1;
            row.GetFieldByteRange(cell, start, len);
            ranges.emplace_back(start, len);
        }
    });
    EXPECT_THAT(ranges,
                ElementsAre(std::pair(0, 0), std::pair(0, 2), std::pair(3, 0), std::pair(4, 1), std::pair(5, 0)));
}

TEST(NewTabConfReaderTest, ReadsFilesThroughTheSourceAndCountsLines) {
    NewTabConfReader::SetSource([](std::string_view path) -> std::optional<std::vector<uint8_t>> {
        if (path != "Cfg/A.txt") return std::nullopt;
        const std::string_view text = "h\n0a\n0b\n";
        return std::vector<uint8_t>(text.begin(), text.end());
    });
    std::vector<int> lines;
    EXPECT_EQ(NewTabConfReader::ReadConf("Cfg/A.txt", [&](const TableRow& row) { lines.push_back(row.line()); }), 8);
    EXPECT_EQ(NewTabConfReader::ReadConf("Cfg/B.txt", [&](const TableRow&) { FAIL(); }), 0);
    EXPECT_THAT(lines, ElementsAre(2, 3));
}

// The generator starts from a fixed state, so every run checks the same 200 texts, of 0 to 199
// bytes. The alphabet favours separators, escapes and lead bytes, which often stand right before
// the end.
TEST(NewTabConfReaderTest, ArbitraryBytesNeverReadOutOfBounds) {
    uint32_t state = 3;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes(static_cast<size_t>(round));
        for (uint8_t& byte : bytes) {
            state = state * 1664525 + 1013904223;
            byte =
                "\t\n\x07\x08\xC3\xE4\xF0\x80"
                "a1"[(state >> 24) % 10];
        }
        NewTabConfReader::ReadBytes(bytes, [](const TableRow& row) {
            for (int cell = -1; cell <= row.cellCount(); ++cell) {
                const CellBytes range = row.Cell(cell);
                if (!range.empty()) {
                    EXPECT_GE(range.data(), row.bytes().data());
                    EXPECT_LE(range.data() + range.size(), row.bytes().data() + row.bytes().size());
                }
            }
        });
    }
}

}  // namespace
}  // namespace stage
