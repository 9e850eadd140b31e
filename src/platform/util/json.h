#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/util/error.h"

namespace stage {

class JsonError : public Error {
public:
    using Error::Error;
};

/// A JSON value. Objects keep the order of their members.
class Json {
public:
    using Array = std::vector<Json>;
    using Members = std::vector<std::pair<std::string, Json>>;

    Json() = default;
    Json(bool value) : _value(value) {}
    Json(std::integral auto value) : _value(static_cast<int64_t>(value)) {}
    Json(double value) : _value(value) {}
    Json(std::string value) : _value(std::move(value)) {}
    Json(const char* value) : _value(std::string(value)) {}
    Json(Array value) : _value(std::move(value)) {}
    Json(Members value) : _value(std::move(value)) {}

    /// Throws a JsonError that names line and column. Comments are allowed; nesting is limited.
    static Json Parse(std::string_view text);
    /// Compact text. Bytes that are not UTF-8 become U+FFFD.
    std::string Dump() const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    bool IsBool() const { return std::holds_alternative<bool>(_value); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(_value); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(_value); }
    bool IsString() const { return std::holds_alternative<std::string>(_value); }
    bool IsArray() const { return std::holds_alternative<Array>(_value); }
    bool IsObject() const { return std::holds_alternative<Members>(_value); }

    // Each throws a JsonError that says what was expected and what was found.
    bool AsBool() const;
    int AsInt() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    float AsFloat() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    const Members& AsObject() const;

    /// The member of that name; null when there is none or this is no object.
    const Json* Find(std::string_view name) const;
    /// The member of that name; throws when there is none.
    const Json& At(std::string_view name) const;
    /// Adds or replaces a member. A null value becomes an object first.
    void Set(std::string_view name, Json value);

    /// Throws the JsonError "expected <what>, found <this value>".
    [[noreturn]] void ThrowExpected(std::string_view what) const;

    bool operator==(const Json&) const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Members> _value;
};

}  // namespace stage
