#include "config/new_byte_converter.h"

#include <cstring>
#include <functional>
#include <memory>

#include "platform/util/immortal.h"

namespace stage {
namespace {

/// The low four bits of a byte, when they are 0 to 9.
bool IsDigit(uint8_t byte, unsigned& digit) {
    digit = byte & 0x0F;
    return digit <= 9;
}

uint64_t ScanNumber(CellBytes cell, bool signedScan) {
    uint64_t total = 0, weight = 1;  // both wrap
    for (size_t at = cell.size(); at-- > 0;) {
        const uint8_t byte = cell[at];
        unsigned digit = 0;
        if (IsDigit(byte, digit)) {
            total += digit * weight;
            weight *= 10;
        } else if (signedScan && byte == '-') {
            return 0 - total;
        }
    }
    return total;
}

/// Each digit after the point takes the next decimal place; other bytes take none.
double ScanDecimals(CellBytes cell) {
    double weight = 1, sum = 0;
    for (const uint8_t byte : cell) {
        unsigned digit = 0;
        if (IsDigit(byte, digit)) {
            weight *= 0.1;
            sum += weight * digit;
        }
    }
    return sum;
}

/// Splits a vector cell at "_": the first part before the first, the second up to the next (or, for the last
/// component, everything after it).
CellBytes TakePart(CellBytes& rest, const char* error) {
    const int separator = NewByteConverter::_GetRangeBytes(rest, '_');
    if (separator < 0) throw Error(error);
    const CellBytes part = rest.first(static_cast<size_t>(separator));
    rest = rest.subspan(static_cast<size_t>(separator) + 1);
    return part;
}

/// Every distinct text once, for the run: an open-addressed table of views into large blocks that are never freed.
/// The tables hold tens of thousands of texts, so one probe into a flat array beats a node-based set. A slot is 16
/// bytes, four to a cache line, so that the one line that a lookup's prefetch fetches holds the whole slot.
class InternTable {
public:
    InternTable() : _slots(1024) {}

    static size_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }

    /// Starts fetching the slot where a text of this hash is looked for. A table of tens of thousands of texts is far
    /// larger than the cache, so each lookup would otherwise wait on memory. (The slots are never empty: g++ drops a
    /// prefetch that a test of that guards.)
    void Prefetch(size_t hash) const { __builtin_prefetch(&_slots[hash & (_slots.size() - 1)]); }

    std::string_view Intern(std::string_view text, size_t hash) {
        if ((_count + 1) * 2 > _slots.size()) _Grow();
        // The slots are fewer than 2^32, so a hash's low 32 bits place it; a cell is shorter than 2 GiB.
        const auto low = static_cast<uint32_t>(hash);
        const auto size = static_cast<uint32_t>(text.size());
        for (size_t at = hash & (_slots.size() - 1);; at = (at + 1) & (_slots.size() - 1)) {
            Slot& slot = _slots[at];
            if (!slot.data) {
                slot = {_Store(text), size, low};
                ++_count;
                return {slot.data, size};
            }
            if (slot.hash == low && slot.size == size && std::memcmp(slot.data, text.data(), size) == 0) {
                return {slot.data, size};
            }
        }
    }

private:
    struct Slot {
        const char* data = nullptr;
        uint32_t size = 0;
        uint32_t hash = 0;
    };
    static_assert(sizeof(Slot) == 16);

    void _Grow() {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(old.size() * 2, Slot{});
        for (const Slot& slot : old) {
            if (!slot.data) continue;
            size_t at = slot.hash & (_slots.size() - 1);
            while (_slots[at].data) at = (at + 1) & (_slots.size() - 1);
            _slots[at] = slot;
        }
    }

    const char* _Store(std::string_view text) {
        if (_left < text.size()) {
            const size_t block = std::max<size_t>(64 * 1024, text.size());
            _blocks.push_back(std::make_unique<char[]>(block));
            _free = _blocks.back().get();
            _left = block;
        }
        std::memcpy(_free, text.data(), text.size());
        const char* stored = _free;
        _free += text.size();
        _left -= text.size();
        return stored;
    }

    std::vector<Slot> _slots;
    size_t _count = 0;
    std::vector<std::unique_ptr<char[]>> _blocks;
    char* _free = nullptr;
    size_t _left = 0;
};

float ToFloat(CellBytes part) {
    return static_cast<float>(NewByteConverter::_GetDoubleByBytes(part));
}

}  // namespace

uint64_t NewByteConverter::_GetNumberByBytes(CellBytes cell) {
    return ScanNumber(cell, true);
}

uint64_t NewByteConverter::_GetUNumberByBytes(CellBytes cell) {
    return ScanNumber(cell, false);
}

double NewByteConverter::_GetDoubleByBytes(CellBytes cell) {
    const int point = _GetRangeBytes(cell, '.');
    if (point < 0) return static_cast<double>(static_cast<int64_t>(_GetNumberByBytes(cell)));
    const bool negative = !cell.empty() && cell[0] == '-';
    const size_t wholeStart = negative ? 1 : 0;
    const double whole =
        static_cast<double>(_GetUNumberByBytes(cell.subspan(wholeStart, static_cast<size_t>(point) - wholeStart)));
    const double value = whole + ScanDecimals(cell.subspan(static_cast<size_t>(point) + 1));
    return negative ? -value : value;
}

int NewByteConverter::_GetRangeBytes(CellBytes cell, uint8_t sepChar) {
    for (int at = 0; static_cast<size_t>(at) < cell.size(); ++at) {
        const uint8_t byte = cell[static_cast<size_t>(at)];
        if (NewTabConfReader::IsSingleChar(byte, at) && byte == sepChar) return at;
    }
    return -1;
}

bool NewByteConverter::ToBoolean(CellBytes cell) {
    if (cell.size() == 1) return cell[0] == '1';
    uint64_t sum = 0;
    for (const uint8_t byte : cell) sum += byte;
    return sum == 320 || sum == 480;
}

CfgText NewByteConverter::ToString(CellBytes cell) {
    return ToString(cell, PrepareString(cell));
}

size_t NewByteConverter::PrepareString(CellBytes cell) {
    if (cell.empty()) return 0;
    const size_t hash = InternTable::Hash(_Text(cell));
    Immortal<InternTable>().Prefetch(hash);
    return hash;
}

CfgText NewByteConverter::ToString(CellBytes cell, size_t hash) {
    if (cell.empty()) return {};
    return Immortal<InternTable>().Intern(_Text(cell), hash);
}

Vec2 NewByteConverter::ToVector2(CellBytes cell) {
    if (cell.empty()) return {};
    constexpr const char* error = "ToVector2 param error.not find '_'";
    const float x = ToFloat(TakePart(cell, error));
    return {x, ToFloat(cell)};
}

Vec3 NewByteConverter::ToVector3(CellBytes cell) {
    if (cell.empty()) return {};
    constexpr const char* error = "ToVector3 param error.not find '_'";
    const float x = ToFloat(TakePart(cell, error));
    const float y = ToFloat(TakePart(cell, error));
    return {x, y, ToFloat(cell)};
}

std::vector<int> NewByteConverter::ToSplitBytes(CellBytes cell, char sepChar) {
    std::vector<int> lengths;
    ForEachSegment(cell, static_cast<uint8_t>(sepChar),
                   [&](CellBytes segment) { lengths.push_back(static_cast<int>(segment.size())); });
    return lengths;
}

}  // namespace stage
