#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/error.h"
#include "platform/util/file.h"

namespace stage {

/// Bytes that are not a sproto struct or packed frame, or a value that the wire cannot carry.
class SprotoError : public Error {
public:
    using Error::Error;
};

/// 0-packs bytes: the input is padded with zeros to a multiple of 8.
Bytes SprotoPack(std::string_view bytes);
/// Undoes SprotoPack; the result has the padded length. Throws SprotoError for truncated input.
Bytes SprotoUnpack(std::string_view packed);
/// The same into `out`, whose memory is reused: with buffers from a pool, steady traffic allocates nothing.
void SprotoPack(std::string_view bytes, Bytes& out);
void SprotoUnpack(std::string_view packed, Bytes& out);

/// Builds one struct. Fields must come in ascending tag order; absent ones are simply not written.
class SprotoWriter {
public:
    void Integer(int tag, int64_t value);
    void Boolean(int tag, bool value) { Integer(tag, value ? 1 : 0); }
    void Double(int tag, double value);
    /// A string, binary or nested struct: a block of bytes.
    void Block(int tag, std::string_view bytes);
    void IntegerArray(int tag, std::span<const int64_t> values);
    void DoubleArray(int tag, std::span<const double> values);
    void BooleanArray(int tag, const std::vector<bool>& values);
    /// Strings, binaries or encoded structs.
    void BlockArray(int tag, std::span<const std::string> blocks);

    /// The encoded struct. The writer can be used again afterwards.
    Bytes Finish();

private:
    void _Word(int tag, uint16_t word);
    void _Data(int tag, std::string_view bytes);

    std::vector<uint16_t> _words;
    Bytes _data;
    int _lastTag = -1;
};

/// Reads one struct field by field, skipping none: callers ignore the tags they do not know.
class SprotoReader {
public:
    struct Field {
        int tag;
        /// Set for values carried in the word itself (integers 0 to 32766, booleans).
        std::optional<int64_t> inlineValue;
        /// The data block otherwise.
        std::string_view block;

        /// The integer of either form: inline, or a block of 4 or 8 bytes. Throws SprotoError otherwise.
        int64_t AsInteger() const;
        double AsDouble() const;
    };

    /// Throws SprotoError when the bytes do not hold a whole struct header and data area.
    explicit SprotoReader(std::string_view bytes);

    /// The next field, or nothing at the end.
    std::optional<Field> Next();
    /// How many bytes the struct takes: where what follows it begins.
    size_t size() const { return _size; }

    static std::vector<int64_t> IntegerArray(std::string_view block);
    static std::vector<double> DoubleArray(std::string_view block);
    static std::vector<bool> BooleanArray(std::string_view block);
    static std::vector<std::string_view> BlockArray(std::string_view block);

private:
    std::string_view _bytes;
    size_t _wordCount = 0, _nextWord = 0, _dataAt = 0, _size = 0;
    int _tag = -1;
};

}  // namespace stage
