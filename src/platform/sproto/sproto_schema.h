#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sproto/sproto_wire.h"

namespace stage {

/// A message as a tree: what the schema's encoder takes and its decoder gives.
struct SprotoValue {
    using List = std::vector<SprotoValue>;
    using Members = std::vector<std::pair<std::string, SprotoValue>>;

    std::variant<std::monostate, int64_t, double, bool, std::string, List, Members> value;

    SprotoValue() = default;
    template <class T>
    SprotoValue(T&& any) requires(!std::same_as<std::decay_t<T>, SprotoValue>) : value(std::forward<T>(any)) {}

    bool IsNull() const { return value.index() == 0; }
    /// The member of that name, or null when this is no struct or has none.
    const SprotoValue* Find(std::string_view name) const;
    bool operator==(const SprotoValue&) const = default;
};

class SprotoType;

struct SprotoField {
    enum class Kind { Integer, Double, Boolean, String, Binary, Struct };

    std::string name;
    int tag = 0;
    Kind kind = Kind::Integer;
    bool isArray = false;
    /// integer(p): the value travels times 10^p and is read back as a double.
    int decimals = 0;
    /// For Kind::Struct.
    const SprotoType* type = nullptr;
    /// For a map, `*Item(id)`: the element field that keys it. Empty for a plain array.
    std::string key;
};

class SprotoType {
public:
    const std::string& name() const { return _name; }
    /// In ascending tag order.
    const std::vector<SprotoField>& fields() const { return _fields; }
    const SprotoField* FindField(std::string_view name) const;

private:
    friend class SprotoSchema;
    std::string _name;
    std::vector<SprotoField> _fields;
};

struct SprotoProtocol {
    std::string name;
    int tag = 0;
    /// Null when the protocol has none.
    const SprotoType* request = nullptr;
    const SprotoType* response = nullptr;
};

/// The types and protocols of a schema text (the format is in docs/protocol.md).
class SprotoSchema {
public:
    /// Throws SprotoError naming the line for a text that is not a valid schema.
    static std::shared_ptr<const SprotoSchema> Parse(std::string_view text);

    /// By full name: "Item", "Item.Sub", or "bag.request" for a protocol's inline struct.
    const SprotoType* FindType(std::string_view name) const;
    const SprotoProtocol* FindProtocol(std::string_view name) const;
    const SprotoProtocol* FindProtocol(int tag) const;

    /// Throws SprotoError when a member does not fit its field. Members the type does not have are ignored.
    static Bytes Encode(const SprotoType& type, const SprotoValue& message);
    /// Fields the type does not know are skipped. Throws SprotoError for bytes that are no struct of the type.
    static SprotoValue Decode(const SprotoType& type, std::string_view bytes, size_t* used = nullptr);

private:
    class Parser;

    std::vector<std::unique_ptr<SprotoType>> _types;
    std::vector<SprotoProtocol> _protocols;
};

}  // namespace stage
