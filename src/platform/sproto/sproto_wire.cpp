/*
 * Reads and writes the binary form of a struct, and packs bytes by squeezing out zeros. A struct
 * is a 16-bit word count, the words, then a data area of blocks with 4-byte lengths. SprotoWriter
 * collects words and data separately as fields arrive in ascending tag order, and Finish joins
 * them. SprotoReader checks the layout in its constructor, after which Next yields the fields in
 * order and the static array methods split their blocks. Packing is a separate step that works on
 * any bytes, in groups of eight.
 */
#include "platform/sproto/sproto_wire.h"

#include <bit>
#include <cstring>
#include <limits>

#include "platform/util/format.h"

namespace stage {
namespace {

// An inline value is stored as (value + 1) * 2, so 0x7ffe becomes 0xfffe, the last even word. One
// more would wrap to 0, which marks a value in the data area.
constexpr int64_t MAX_INLINE = 0x7ffe;  // the largest value that a word carries itself
// The byte after 0xff holds the count less one, so 255 stands for 256 groups.
constexpr int MAX_RUN = 256;            // groups in one 0xFF run

template <class T>
void Append(Bytes& out, T value) {
    // Values are copied in memory order, and the wire is little-endian.
    static_assert(std::endian::native == std::endian::little);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies with memcpy because an offset may be unaligned for T. The bounds are not checked here, so
// callers must do it first.
template <class T>
T Read(std::string_view bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

int ZeroCount(const char* group) {
    int zeros = 0;
    for (int i = 0; i < 8; ++i) zeros += group[i] == 0;
    return zeros;
}

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

// The last group is filled up with zeros, so 10 bytes come back from SprotoUnpack as 16; a caller
// that needs the exact length must know it otherwise. The input must not view out, which is
// cleared before the input is read.
void SprotoPack(std::string_view bytes, Bytes& out) {
    const size_t groups = (bytes.size() + 7) / 8;
    out.clear();
    // Enough for the worst case: a full group on its own costs 10 bytes, but the group after it
    // then has at least three zeros and costs at most 6.
    out.reserve(groups * 9 + 2);
    // The input as if padded with zeros: only the last group may need it.
    char padded[8];
    // The last group may come back in the shared padded buffer, so a returned pointer is to be
    // used before the next call.
    const auto groupAt = [&](size_t group) -> const char* {
        if ((group + 1) * 8 <= bytes.size()) return bytes.data() + group * 8;
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, bytes.data() + group * 8, bytes.size() - group * 8);
        return padded;
    };
    for (size_t group = 0; group < groups;) {
        const char* at = groupAt(group);
        if (ZeroCount(at) == 0) {
            // A run of groups taken as they are: opened by a full group, kept while each has at most two zeros.
            size_t run = 1;
            while (run < MAX_RUN && group + run < groups && ZeroCount(groupAt(group + run)) <= 2) ++run;
            out.push_back('\xff');
            out.push_back(static_cast<char>(run - 1));
            for (size_t i = 0; i < run; ++i) out.append(groupAt(group + i), 8);
            group += run;
            continue;
        }
        // The mask comes before its bytes but is known only after them, so its place is held and
        // filled in below. The group 09 00 07 00 00 00 00 00 sets bits 0 and 2 and becomes 05 09
        // 07. This group has a zero byte, so its mask is never 0xff, which is left free to open a
        // run.
        const size_t maskAt = out.size();
        out.push_back(0);
        uint8_t mask = 0;
        for (int i = 0; i < 8; ++i) {
            if (at[i] == 0) continue;
            mask |= uint8_t(1u << i);
            out.push_back(at[i]);
        }
        out[maskAt] = static_cast<char>(mask);
        ++group;
    }
}

Bytes SprotoPack(std::string_view bytes) {
    Bytes out;
    SprotoPack(bytes, out);
    return out;
}

// Throws on input that is cut short, and out then holds what was unpacked so far. The reserve is
// only a first estimate: a single zero mask byte already yields eight bytes.
void SprotoUnpack(std::string_view packed, Bytes& out) {
    out.clear();
    out.reserve(packed.size() * 2);
    for (size_t at = 0; at < packed.size();) {
        const auto mask = static_cast<uint8_t>(packed[at++]);
        if (mask == 0xff) {
            if (at >= packed.size()) throw SprotoError("packed bytes end inside a run header");
            const size_t length = (static_cast<uint8_t>(packed[at++]) + 1u) * 8u;
            if (packed.size() - at < length) {
                throw SprotoError(Format("a run of {0} bytes has only {1} left", length, packed.size() - at));
            }
            out.append(packed.substr(at, length));
            at += length;
            continue;
        }
        // A clear bit gives a zero without consuming input, so only set bits need the check for
        // the end.
        for (int i = 0; i < 8; ++i) {
            if (!(mask & (1u << i))) {
                out.push_back(0);
            } else if (at < packed.size()) {
                out.push_back(packed[at++]);
            } else {
                throw SprotoError("packed bytes end inside a group");
            }
        }
    }
}

Bytes SprotoUnpack(std::string_view packed) {
    Bytes out;
    SprotoUnpack(packed, out);
    return out;
}

// Each field passes through here, so this one test enforces ascending tags without duplicates for
// all the writer's methods.
void SprotoWriter::_Word(int tag, uint16_t word) {
    if (tag <= _lastTag || tag > 0xffff) {
        throw SprotoError(Format("field tag {0} does not follow tag {1}", tag, _lastTag));
    }
    if (const int gap = tag - _lastTag - 1; gap > 0) _words.push_back(static_cast<uint16_t>((gap - 1) * 2 + 1));
    _words.push_back(word);
    _lastTag = tag;
}

void SprotoWriter::_Data(int tag, std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) throw SprotoError("a block is too long");
    // A zero word sends the reader to the next block, so blocks must lie in the order of their
    // zero words. Calling _Word first also means that a refused tag leaves no stray block behind.
    _Word(tag, 0);
    Append(_data, static_cast<uint32_t>(bytes.size()));
    _data.append(bytes);
}

// 7 travels as the word 16. Negative values and those above MAX_INLINE take a block of 4 bytes, or
// 8 when int32_t cannot hold them.
void SprotoWriter::Integer(int tag, int64_t value) {
    if (value >= 0 && value <= MAX_INLINE) return _Word(tag, static_cast<uint16_t>((value + 1) * 2));
    Bytes block;
    if (FitsInt32(value)) {
        Append(block, static_cast<int32_t>(value));
    } else {
        Append(block, value);
    }
    _Data(tag, block);
}

void SprotoWriter::Double(int tag, double value) {
    Bytes block;
    Append(block, value);
    _Data(tag, block);
}

void SprotoWriter::Block(int tag, std::string_view bytes) {
    _Data(tag, bytes);
}

// The first byte gives one width for all elements, so a single wide value widens the rest: {1, 2}
// takes 9 bytes, {1, 2^40} takes 17. An empty array is a block of length 0, without the width
// byte.
void SprotoWriter::IntegerArray(int tag, std::span<const int64_t> values) {
    Bytes block;
    if (!values.empty()) {
        bool wide = false;
        for (const int64_t value : values) wide = wide || !FitsInt32(value);
        block.push_back(wide ? 8 : 4);
        for (const int64_t value : values) wide ? Append(block, value) : Append(block, static_cast<int32_t>(value));
    }
    _Data(tag, block);
}

void SprotoWriter::DoubleArray(int tag, std::span<const double> values) {
    Bytes block;
    if (!values.empty()) {
        block.push_back(8);
        for (const double value : values) Append(block, value);
    }
    _Data(tag, block);
}

void SprotoWriter::BooleanArray(int tag, const std::vector<bool>& values) {
    Bytes block;
    for (const bool value : values) block.push_back(value ? 1 : 0);
    _Data(tag, block);
}

// An empty string still takes its 4-byte length, so the number of elements survives. An element
// too long for that length also makes the whole block too long, and _Data throws.
void SprotoWriter::BlockArray(int tag, std::span<const std::string> blocks) {
    Bytes block;
    for (const auto& element : blocks) {
        Append(block, static_cast<uint32_t>(element.size()));
        block.append(element);
    }
    _Data(tag, block);
}

// Clears the words, the data and the last tag, so the same writer can start another struct at tag
// 0.
Bytes SprotoWriter::Finish() {
    Bytes out;
    out.reserve(2 + _words.size() * 2 + _data.size());
    Append(out, static_cast<uint16_t>(_words.size()));
    for (const uint16_t word : _words) Append(out, word);
    out += _data;
    _words.clear();
    _data.clear();
    _lastTag = -1;
    return out;
}

// Bytes may follow the struct: they are not an error, and _size tells where it ends.
SprotoReader::SprotoReader(std::string_view bytes) : _bytes(bytes) {
    if (bytes.size() < 2) throw SprotoError("a struct needs at least 2 bytes");
    _wordCount = Read<uint16_t>(bytes, 0);
    _dataAt = 2 + _wordCount * 2;
    if (bytes.size() < _dataAt) {
        throw SprotoError(
            Format("a struct of {0} fields needs {1} bytes, found {2}", _wordCount, _dataAt, bytes.size()));
    }
    // Walk the data area once, so that a truncated struct fails here and size() is known.
    size_t end = _dataAt;
    for (size_t word = 0; word < _wordCount; ++word) {
        if (Read<uint16_t>(bytes, 2 + word * 2) != 0) continue;
        // The end never passes bytes.size(), so the subtraction cannot wrap; adding to end instead
        // could run past the limit before the comparison.
        if (bytes.size() - end < 4) throw SprotoError("a struct's data area ends inside a length");
        const uint32_t length = Read<uint32_t>(bytes, end);
        if (bytes.size() - end - 4 < length) {
            throw SprotoError(Format("a block of {0} bytes has only {1} left", length, bytes.size() - end - 4));
        }
        end += 4 + length;
    }
    _size = end;
}

// Reads without bounds checks, relying on the constructor's walk over the same words. _dataAt
// moves on with each block, even when the caller ignores the field.
std::optional<SprotoReader::Field> SprotoReader::Next() {
    while (_nextWord < _wordCount) {
        const uint16_t word = Read<uint16_t>(_bytes, 2 + _nextWord++ * 2);
        ++_tag;
        if (word & 1) {
            // An odd word only skips tags. After tag 1, the word 5 moves _tag to 2 and then by 2
            // to 4, so the next word belongs to tag 5.
            _tag += word / 2;
            continue;
        }
        // Undoes the writer's (value + 1) * 2: the word 16 gives 7, and 2 gives 0.
        if (word != 0) return Field{_tag, word / 2 - 1, {}};
        const uint32_t length = Read<uint32_t>(_bytes, _dataAt);
        Field field{_tag, std::nullopt, _bytes.substr(_dataAt + 4, length)};
        _dataAt += 4 + length;
        return field;
    }
    return std::nullopt;
}

// The 4-byte form is read as signed, so negative values keep their sign when widened.
int64_t SprotoReader::Field::AsInteger() const {
    if (inlineValue) return *inlineValue;
    if (block.size() == 4) return Read<int32_t>(block, 0);
    if (block.size() == 8) return Read<int64_t>(block, 0);
    throw SprotoError(Format("field {0}: an integer takes 4 or 8 bytes, found {1}", tag, block.size()));
}

// A field with an inline value has an empty block, so it is refused here as well.
double SprotoReader::Field::AsDouble() const {
    if (block.size() != 8) throw SprotoError(Format("field {0}: a double takes 8 bytes, found {1}", tag, block.size()));
    return Read<double>(block, 0);
}

std::vector<int64_t> SprotoReader::IntegerArray(std::string_view block) {
    std::vector<int64_t> values;
    if (block.empty()) return values;
    const size_t width = static_cast<uint8_t>(block[0]);
    // The width is tested before the division, so a width byte of 0 throws SprotoError instead of
    // dividing by zero.
    if ((width != 4 && width != 8) || (block.size() - 1) % width != 0) {
        throw SprotoError(Format("an integer array of width {0} cannot take {1} bytes", width, block.size() - 1));
    }
    for (size_t at = 1; at < block.size(); at += width) {
        values.push_back(width == 4 ? Read<int32_t>(block, at) : Read<int64_t>(block, at));
    }
    return values;
}

std::vector<double> SprotoReader::DoubleArray(std::string_view block) {
    std::vector<double> values;
    if (block.empty()) return values;
    if (static_cast<uint8_t>(block[0]) != 8 || (block.size() - 1) % 8 != 0) {
        throw SprotoError("a double array needs elements of 8 bytes");
    }
    for (size_t at = 1; at < block.size(); at += 8) values.push_back(Read<double>(block, at));
    return values;
}

// Has no width byte, unlike the number arrays: each byte is one element, and any nonzero byte is
// true.
std::vector<bool> SprotoReader::BooleanArray(std::string_view block) {
    std::vector<bool> values;
    for (const char byte : block) values.push_back(byte != 0);
    return values;
}

// The elements are views into the given block, not copies, so the bytes behind it must outlive
// them.
std::vector<std::string_view> SprotoReader::BlockArray(std::string_view block) {
    std::vector<std::string_view> elements;
    for (size_t at = 0; at < block.size();) {
        if (block.size() - at < 4) throw SprotoError("an array ends inside an element's length");
        const uint32_t length = Read<uint32_t>(block, at);
        if (block.size() - at - 4 < length) throw SprotoError("an array element runs past its block");
        elements.push_back(block.substr(at + 4, length));
        at += 4 + length;
    }
    return elements;
}

}  // namespace stage
