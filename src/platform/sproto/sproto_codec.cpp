/*
 * Turns a SprotoValue tree into struct bytes and back, with a SprotoType deciding what each field
 * may hold. Encoding walks the fields of the type and looks up each one in the message; decoding
 * walks the fields found in the bytes and looks up each tag in the type. Both recurse through
 * nested structs, carrying a depth that is checked on entry to each. SprotoWriter and SprotoReader
 * handle the byte layout, while this code handles kinds, decimals and arrays. A value of the wrong
 * kind raises a SprotoError that names the field.
 */
#include "platform/sproto/sproto_schema.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/util/format.h"

// The schema's codec: a message tree to the struct bytes of its type, and back.

namespace stage {
namespace {

// Bounds the recursion in both directions, since a type can contain itself. The outermost struct
// counts as depth 0.
constexpr int MAX_DEPTH = 64;  // nesting of structs in one message

std::string_view KindName(const SprotoField& field) {
    switch (field.kind) {
        case SprotoField::Kind::Integer:
            return "integer";
        case SprotoField::Kind::Double:
            return "double";
        case SprotoField::Kind::Boolean:
            return "boolean";
        case SprotoField::Kind::String:
            return "string";
        case SprotoField::Kind::Binary:
            return "binary";
        case SprotoField::Kind::Struct:
            return "struct";
    }
    return "?";
}

// For an integer array called scores that was given a text, the message reads "field scores:
// expected an array of integer, found a string". Callers rely on this not returning and carry on
// as if the value had the right kind.
[[noreturn]] void Mismatch(const SprotoField& field, std::string_view found) {
    throw SprotoError(Format("field {0}: expected {1}{2}, found {3}", field.name, field.isArray ? "an array of " : "",
                             KindName(field), found));
}

std::string_view ValueKind(const SprotoValue& value) {
    // Indexed by the position of the held alternative, so the order here must match that of the
    // variant in SprotoValue.
    static constexpr std::string_view NAMES[] = {"nothing",  "an integer", "a double", "a boolean",
                                                 "a string", "a list",     "a struct"};
    return NAMES[value.value.index()];
}

int64_t IntegerOf(const SprotoField& field, const SprotoValue& value) {
    // A field with decimals travels as a whole number scaled by a power of ten: with 2 decimals,
    // 1.25 becomes 125. Whole numbers are accepted too, so 3 becomes 300.
    if (field.decimals > 0) {
        double number;
        if (const auto* whole = std::get_if<int64_t>(&value.value)) {
            number = static_cast<double>(*whole);
        } else if (const auto* real = std::get_if<double>(&value.value)) {
            number = *real;
        } else {
            Mismatch(field, ValueKind(value));
        }
        // Rounding matters because the product can fall just short: 1.15 * 100 is
        // 114.99999999999999 in a double and would be cut to 114.
        return ToInt<int64_t>(std::round(number * std::pow(10.0, field.decimals)));
    }
    // Without decimals only a whole number will do; a double is refused even when it has no
    // fraction, such as 3.0.
    if (const auto* whole = std::get_if<int64_t>(&value.value)) return *whole;
    Mismatch(field, ValueKind(value));
}

Bytes EncodeStruct(const SprotoType& type, const SprotoValue& message, int depth);

// An element of an array, or a single value, as the block or number that it travels as.
std::string BlockOf(const SprotoField& field, const SprotoValue& value, int depth) {
    // A nested struct is encoded in full first, one level deeper, and its bytes then become the
    // block. String and Binary share the path below and pass their bytes unchanged.
    if (field.kind == SprotoField::Kind::Struct) {
        if (!std::holds_alternative<SprotoValue::Members>(value.value)) Mismatch(field, ValueKind(value));
        return EncodeStruct(*field.type, value, depth + 1);
    }
    const auto* text = std::get_if<std::string>(&value.value);
    if (!text) Mismatch(field, ValueKind(value));
    return *text;
}

Bytes EncodeStruct(const SprotoType& type, const SprotoValue& message, int depth) {
    if (depth > MAX_DEPTH) throw SprotoError(Format("a message nests more than {0} structs", MAX_DEPTH));
    SprotoWriter writer;
    // The type leads, not the message: fields are written in the order of the type however the
    // members are ordered, and a member whose name the type lacks is left out without an error.
    for (const auto& field : type.fields()) {
        const auto* value = message.Find(field.name);
        // A null member counts as a missing one, and neither writes anything.
        if (!value || value->IsNull()) continue;
        if (!field.isArray) {
            switch (field.kind) {
                case SprotoField::Kind::Integer:
                    writer.Integer(field.tag, IntegerOf(field, *value));
                    break;
                case SprotoField::Kind::Boolean:
                    if (const auto* flag = std::get_if<bool>(&value->value)) {
                        writer.Boolean(field.tag, *flag);
                    } else {
                        Mismatch(field, ValueKind(*value));
                    }
                    break;
                case SprotoField::Kind::Double:
                    if (const auto* real = std::get_if<double>(&value->value)) {
                        writer.Double(field.tag, *real);
                    } else if (const auto* whole = std::get_if<int64_t>(&value->value)) {
                        writer.Double(field.tag, static_cast<double>(*whole));
                    } else {
                        Mismatch(field, ValueKind(*value));
                    }
                    break;
                // String, Binary and Struct, the kinds that travel as a block of bytes.
                default:
                    writer.Block(field.tag, BlockOf(field, *value, depth));
                    break;
            }
            continue;
        }
        // An empty list still reaches its array writer below, unlike a missing or null field. A
        // null element is refused, as it matches no element kind.
        const auto* list = std::get_if<SprotoValue::List>(&value->value);
        if (!list) Mismatch(field, ValueKind(*value));
        switch (field.kind) {
            case SprotoField::Kind::Integer: {
                std::vector<int64_t> numbers;
                for (const auto& element : *list) numbers.push_back(IntegerOf(field, element));
                writer.IntegerArray(field.tag, numbers);
                break;
            }
            case SprotoField::Kind::Double: {
                std::vector<double> numbers;
                for (const auto& element : *list) {
                    if (const auto* real = std::get_if<double>(&element.value)) {
                        numbers.push_back(*real);
                    } else if (const auto* whole = std::get_if<int64_t>(&element.value)) {
                        numbers.push_back(static_cast<double>(*whole));
                    } else {
                        Mismatch(field, ValueKind(element));
                    }
                }
                writer.DoubleArray(field.tag, numbers);
                break;
            }
            case SprotoField::Kind::Boolean: {
                std::vector<bool> flags;
                for (const auto& element : *list) {
                    const auto* flag = std::get_if<bool>(&element.value);
                    if (!flag) Mismatch(field, ValueKind(element));
                    flags.push_back(*flag);
                }
                writer.BooleanArray(field.tag, flags);
                break;
            }
            default: {
                std::vector<std::string> blocks;
                // Elements of one array all sit at the same depth; only BlockOf adds a level, for
                // a struct.
                for (const auto& element : *list) blocks.push_back(BlockOf(field, element, depth));
                writer.BlockArray(field.tag, blocks);
                break;
            }
        }
    }
    return writer.Finish();
}

SprotoValue DecodeStruct(const SprotoType& type, std::string_view bytes, size_t* used, int depth);

SprotoValue DecodeElement(const SprotoField& field, std::string_view block, int depth) {
    if (field.kind == SprotoField::Kind::Struct) return DecodeStruct(*field.type, block, nullptr, depth + 1);
    // Copied, so the decoded message does not point into the input bytes.
    return std::string(block);
}

// The reverse of the scaling in IntegerOf: with 2 decimals, 125 comes back as the double 1.25.
// Without decimals the number stays an int64_t and so keeps all its digits.
SprotoValue Scaled(const SprotoField& field, int64_t number) {
    if (field.decimals == 0) return number;
    return static_cast<double>(number) / std::pow(10.0, field.decimals);
}

SprotoValue DecodeStruct(const SprotoType& type, std::string_view bytes, size_t* used, int depth) {
    if (depth > MAX_DEPTH) throw SprotoError(Format("a message nests more than {0} structs", MAX_DEPTH));
    SprotoReader reader(bytes);
    // Only the outermost call passes `used`; nested structs pass null, since their block already
    // marks where they end.
    if (used) *used = reader.size();
    SprotoValue::Members members;
    while (const auto read = reader.Next()) {
        const auto fields = type.fields();
        const auto field = std::find_if(fields.begin(), fields.end(), [&](auto& f) { return f.tag == read->tag; });
        // A tag the type does not know is skipped, so a message written with a larger schema can
        // still be read.
        if (field == fields.end()) continue;
        // An inline value is a number with no block behind it. Only a single integer or boolean
        // can be read from one; any other field needs the block and would find none.
        if (read->inlineValue && (field->isArray || (field->kind != SprotoField::Kind::Integer &&
                                                     field->kind != SprotoField::Kind::Boolean))) {
            throw SprotoError(Format("field {0}: a small number cannot be {1}", field->name, KindName(*field)));
        }
        SprotoValue value;
        if (!field->isArray) {
            switch (field->kind) {
                case SprotoField::Kind::Integer:
                    value = Scaled(*field, read->AsInteger());
                    break;
                case SprotoField::Kind::Boolean:
                    // Any number but zero reads as true.
                    value = read->AsInteger() != 0;
                    break;
                case SprotoField::Kind::Double:
                    value = read->AsDouble();
                    break;
                default:
                    value = DecodeElement(*field, read->block, depth);
                    break;
            }
        } else {
            SprotoValue::List list;
            switch (field->kind) {
                case SprotoField::Kind::Integer:
                    for (const int64_t number : SprotoReader::IntegerArray(read->block)) {
                        list.push_back(Scaled(*field, number));
                    }
                    break;
                case SprotoField::Kind::Double:
                    for (const double number : SprotoReader::DoubleArray(read->block)) list.push_back(number);
                    break;
                case SprotoField::Kind::Boolean:
                    for (const bool flag : SprotoReader::BooleanArray(read->block)) list.push_back(flag);
                    break;
                default:
                    for (const auto element : SprotoReader::BlockArray(read->block)) {
                        list.push_back(DecodeElement(*field, element, depth));
                    }
                    break;
            }
            value = std::move(list);
        }
        // Fields that the bytes do not carry get no member, so a reader must expect them to be
        // missing.
        members.emplace_back(field->name, std::move(value));
    }
    return members;
}

}  // namespace

Bytes SprotoSchema::Encode(const SprotoType& type, const SprotoValue& message) {
    // The check for the outermost value; BlockOf makes the same one for nested structs.
    // EncodeStruct looks members up by name and does not itself test what it was given. Null is
    // let through here.
    if (!std::holds_alternative<SprotoValue::Members>(message.value) && !message.IsNull()) {
        throw SprotoError(Format("a {0} is a struct, found {1}", type.name(), ValueKind(message)));
    }
    return EncodeStruct(type, message, 0);
}

SprotoValue SprotoSchema::Decode(const SprotoType& type, std::string_view bytes, size_t* used) {
    return DecodeStruct(type, bytes, used, 0);
}

}  // namespace stage
