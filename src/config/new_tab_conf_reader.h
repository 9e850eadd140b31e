#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace stage {

using CellBytes = std::span<const uint8_t>;

/// One data row of a table file, valid while its row callback runs.
class TableRow {
public:
    /// The most cells a row holds; later cells are ignored.
    static constexpr int MaxCells = 99;

    /// The bytes of cell `index`, escapes undone. Empty for a negative index and for a cell the row lacks.
    CellBytes Cell(int index) const {
        if (index < 0 || index >= _cells) return {};
        const int start = _indexs[static_cast<size_t>(index)];
        return _bytes.subspan(static_cast<size_t>(start),
                              static_cast<size_t>(_indexs[static_cast<size_t>(index) + 1] - start - 1));
    }
    /// The same as offsets into `bytes()`; a cell the row lacks starts at its end.
    void GetFieldByteRange(int index, int& startIndex, int& len) const;

    /// The row's cells and separators, without its flag byte and its LF.
    CellBytes bytes() const { return _bytes; }
    int cellCount() const { return _cells; }
    /// The row's line in the file, counting the header as line 1.
    int line() const { return _line; }

private:
    friend class NewTabConfReader;

    CellBytes _bytes;
    /// Entry k + 1 is the offset just after the separator that ends cell k.
    std::array<int, MaxCells + 1> _indexs{};
    int _cells = 0;
    int _line = 0;
};

using ReaderDelegate = std::function<void(const TableRow&)>;

/// Reads table files: a header line, then rows of a flag byte, cells split by TAB, and LF. Flag bit 0 makes 0x07 in
/// the row's cells a TAB, bit 1 makes 0x08 an LF. A lead byte of UTF-8 hides the bytes of its character from the
/// scan. Bytes after the last LF are no row. Main thread only, and not re-entrant: a row callback reads no table.
class NewTabConfReader {
public:
    /// The bytes of a table file by its path ("Cfg/Hero.txt"), or nothing when there is no such file.
    using Source = std::function<std::optional<std::vector<uint8_t>>(std::string_view path)>;
    /// Replaces the package's hashed text files (ResHelper), which are read while no source is set.
    static void SetSource(Source source);

    /// Calls `varCfgReader` once per data row, in file order, and returns the file's length. A missing file has no
    /// rows and length 0. An exception of the callback ends the reading at that row.
    static int ReadConf(std::string_view varFileFullName, const ReaderDelegate& varCfgReader);
    /// The file's bytes through the source, or nothing.
    static std::optional<std::vector<uint8_t>> Load(std::string_view varFileFullName);

    /// The same on bytes in memory, whose escapes it undoes in place. 2 GiB or more throws.
    static void ReadBytes(std::span<uint8_t> source, const ReaderDelegate& varCfgReader);

    /// True for a byte that is a whole character; for a lead byte of 2, 3 or 4 bytes adds 1, 2 or 3 to `postion`.
    static constexpr bool IsSingleChar(uint8_t ch, int& postion) {
        const int following = _Following(ch);
        postion += following;
        return following == 0;
    }

    /// How many bytes a UTF-8 lead byte makes the scan step over.
    static constexpr int _Following(uint8_t ch) {
        if ((ch & 0xE0) == 0xC0) return 1;
        if ((ch & 0xF0) == 0xE0) return 2;
        if ((ch & 0xF8) == 0xF0) return 3;
        return 0;
    }
};

}  // namespace stage
