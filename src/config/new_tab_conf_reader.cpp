#include "config/new_tab_conf_reader.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/util/res_helper.h"
#include "platform/assets/package.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

constexpr uint8_t TAB = 0x09, LF = 0x0A;

/// What each byte is to the row scan, so that it takes one look a byte: 0 an ordinary byte, 1 to 3 a UTF-8 lead byte
/// that hides that many bytes after it, or one of these.
constexpr uint8_t ENDS_CELL = 4, ENDS_ROW = 5;
constexpr std::array<uint8_t, 256> SCAN_KINDS = [] {
    std::array<uint8_t, 256> kinds{};
    for (int byte = 0; byte < 256; ++byte) {
        kinds[static_cast<size_t>(byte)] =
            static_cast<uint8_t>(NewTabConfReader::_Following(static_cast<uint8_t>(byte)));
    }
    kinds[TAB] = ENDS_CELL;
    kinds[LF] = ENDS_ROW;
    return kinds;
}();

void DecodeEscape(std::span<uint8_t> bytes, uint8_t flag, size_t start, size_t end) {
    for (size_t at = start; at < end; ++at) {
        const uint8_t byte = bytes[at];
        if (const int following = NewTabConfReader::_Following(byte)) {
            at += static_cast<size_t>(following);
        } else if ((flag & 1) && byte == 0x07) {
            bytes[at] = TAB;
        } else if ((flag & 2) && byte == 0x08) {
            bytes[at] = LF;
        }
    }
}

}  // namespace

void TableRow::GetFieldByteRange(int index, int& startIndex, int& len) const {
    if (index < 0) {
        startIndex = len = 0;
    } else if (index >= _cells) {
        startIndex = static_cast<int>(_bytes.size());
        len = 0;
    } else {
        startIndex = _indexs[static_cast<size_t>(index)];
        len = _indexs[static_cast<size_t>(index) + 1] - startIndex - 1;
    }
}

void NewTabConfReader::SetSource(Source source) {
    Immortal<Source>() = std::move(source);
}

std::optional<std::vector<uint8_t>> NewTabConfReader::Load(std::string_view varFileFullName) {
    if (const Source& source = Immortal<Source>()) return source(varFileFullName);
    if (!Package::isMounted()) return std::nullopt;
    std::optional<Bytes> bytes;
    ResHelper::LoadTextBytesBySuffix("", varFileFullName, ".txt")->GetBytes(bytes);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

int NewTabConfReader::ReadConf(std::string_view varFileFullName, const ReaderDelegate& varCfgReader) {
    std::optional<std::vector<uint8_t>> bytes = Load(varFileFullName);
    if (!bytes) return 0;
    ReadBytes(*bytes, varCfgReader);
    return static_cast<int>(bytes->size());
}

void NewTabConfReader::ReadBytes(std::span<uint8_t> source, const ReaderDelegate& varCfgReader) {
    const size_t size = source.size();
    // Cell offsets and lengths are ints.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) throw Error("a table file of 2 GiB or more");
    const auto headerEnd = std::find(source.begin(), source.end(), LF);
    if (headerEnd == source.end()) return;
    size_t s = static_cast<size_t>(headerEnd - source.begin()) + 1;
    if (s >= size) return;

    // The file's last LF: no row ends after it, and as an LF it stops the run over ordinary bytes below without a test
    // of the end.
    size_t last = size - 1;
    while (source[last] != LF) --last;

    TableRow row;
    row._line = 2;
    uint8_t flag = source[s];
    size_t rowStart = s + 1, cellStart = rowStart;
    int k = 0;  // cells ended so far in this row
    for (size_t p = rowStart; p <= last; ++p) {
        uint8_t kind = 0;
        while ((kind = SCAN_KINDS[source[p]]) == 0) ++p;
        if (kind < ENDS_CELL) {
            p += kind;
            continue;
        }
        if (k < TableRow::MaxCells) {
            if (flag & 3) DecodeEscape(source, flag, cellStart, p);
            row._indexs[static_cast<size_t>(k) + 1] = static_cast<int>(p + 1 - rowStart);
            ++k;
        }
        cellStart = p + 1;
        if (kind == ENDS_CELL) continue;

        row._bytes = CellBytes(source.data() + rowStart, p - rowStart);
        row._cells = k;
        if (varCfgReader) varCfgReader(row);
        ++row._line;
        if (p == last) return;
        flag = source[p + 1];
        rowStart = p + 2;
        cellStart = rowStart;
        k = 0;
        p = p + 1;  // the loop steps on to the row's first cell byte
    }
}

}  // namespace stage
