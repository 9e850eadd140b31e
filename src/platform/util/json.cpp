/*
 * Turns JSON text into Json values and back, with nlohmann's library reading and writing the text.
 * Parse feeds the library's events to a Builder, which keeps the open containers on a stack and
 * attaches each finished value to the innermost one; a value outside any container becomes the
 * result. Dump copies the tree into the library's own type and prints that. The typed accessors
 * check the held kind first and report a mismatch through ThrowExpected.
 */
#include "platform/util/json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/util/format.h"

namespace stage {
namespace {

// Tested before a container is pushed, so 256 may be open at once and the next one throws. This
// also bounds how deep ToLibrary recurses on a parsed value.
constexpr size_t MAX_DEPTH = 256;

class Builder final : public nlohmann::json::json_sax_t {
public:
    bool null() override { return _Add({}); }
    bool boolean(bool value) override { return _Add(value); }
    bool number_integer(int64_t value) override { return _Add(value); }
    bool number_unsigned(uint64_t value) override {
        // 9223372036854775807 still fits and stays an integer; anything larger becomes a double
        // and may lose its low digits.
        return std::in_range<int64_t>(value) ? _Add(value) : _Add(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) override { return _Add(value); }
    bool string(std::string& value) override { return _Add(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return _Open(true); }
    bool key(std::string& name) override {
        // The null holds the place until _Add overwrites it with the value that follows. A
        // repeated name adds a second member, and Find then returns the first.
        _open.back().members.emplace_back(std::move(name), Json());
        return true;
    }
    bool end_object() override { return _Close(); }
    bool start_array(size_t) override { return _Open(false); }
    bool end_array() override { return _Close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override {
        const std::string_view message = error.what();
        throw JsonError(std::string(message.substr(message.find(']') + 2)));  // past the library's error number
    }

    Json result;

private:
    struct Container {
        bool isObject;
        Json::Array items;
        Json::Members members;
    };

    bool _Open(bool isObject) {
        if (_open.size() == MAX_DEPTH) throw JsonError(Format("nested more than {0} deep", MAX_DEPTH));
        _open.push_back({isObject});
        return true;
    }

    bool _Close() {
        // Taken off the stack before it is added, because _Add attaches to the top: in [1,{"a":2}]
        // the closed object has to land in the list.
        Container closed = std::move(_open.back());
        _open.pop_back();
        return _Add(closed.isObject ? Json(std::move(closed.members)) : Json(std::move(closed.items)));
    }

    bool _Add(Json value) {
        if (_open.empty()) {
            result = std::move(value);
        } else if (_open.back().isObject) {
            _open.back().members.back().second = std::move(value);
        } else {
            _open.back().items.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Container> _open;
};

nlohmann::ordered_json ToLibrary(const Json& json) {
    if (json.IsNull()) return nullptr;
    if (json.IsBool()) return json.AsBool();
    // Asked before IsNumber, which also holds for integers; going through double would round large
    // ones.
    if (json.IsInteger()) return json.AsInt64();
    if (json.IsNumber()) return json.AsDouble();
    if (json.IsString()) return json.AsString();
    auto container = json.IsArray() ? nlohmann::ordered_json::array() : nlohmann::ordered_json::object();
    if (json.IsArray()) {
        for (const Json& item : json.AsArray()) container.push_back(ToLibrary(item));
    } else {
        for (const auto& [name, value] : json.AsObject()) container[name] = ToLibrary(value);
    }
    return container;
}

}  // namespace

Json Json::Parse(std::string_view text) {
    Builder builder;
    // The two flags refuse text after the value and skip comments. The returned bool is not
    // needed, since a syntax error leaves as an exception from parse_error.
    nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, true);
    return std::move(builder.result);
}

std::string Json::Dump() const {
    return ToLibrary(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Json::ThrowExpected(std::string_view what) const {
    constexpr size_t MAX_QUOTED = 60;
    std::string found = IsObject() ? "an object" : Dump();
    // The size counts bytes and includes the quotes: a string of 58 plain letters makes 60 and is
    // shown, one of 59 is not.
    if (found.size() > MAX_QUOTED) found = IsArray() ? "a long list" : "a long string";
    throw JsonError(Format("expected {0}, found {1}", what, found));
}

bool Json::AsBool() const {
    if (!IsBool()) ThrowExpected("true or false");
    return std::get<bool>(_value);
}

int Json::AsInt() const {
    const int64_t value = AsInt64();
    if (!std::in_range<int>(value)) ThrowExpected("a whole number of 32 bits");
    return static_cast<int>(value);
}

int64_t Json::AsInt64() const {
    // A number written as 5.0 is parsed as a double, so it is refused here although its value is
    // whole.
    if (!IsInteger()) ThrowExpected("a whole number");
    return std::get<int64_t>(_value);
}

double Json::AsDouble() const {
    if (!IsNumber()) ThrowExpected("a number");
    return IsInteger() ? static_cast<double>(std::get<int64_t>(_value)) : std::get<double>(_value);
}

float Json::AsFloat() const {
    const double value = AsDouble();
    // Tested before the cast, which is undefined for finite values outside float's range: 1e39 is
    // refused, while 0.1 is merely rounded.
    if (std::abs(value) > std::numeric_limits<float>::max()) ThrowExpected("a number of single precision");
    return static_cast<float>(value);
}

const std::string& Json::AsString() const {
    if (!IsString()) ThrowExpected("a string");
    return std::get<std::string>(_value);
}

const Json::Array& Json::AsArray() const {
    if (!IsArray()) ThrowExpected("a list");
    return std::get<Array>(_value);
}

const Json::Members& Json::AsObject() const {
    if (!IsObject()) ThrowExpected("an object");
    return std::get<Members>(_value);
}

const Json* Json::Find(std::string_view name) const {
    if (!IsObject()) return nullptr;
    for (const auto& [key, value] : AsObject()) {
        if (key == name) return &value;
    }
    return nullptr;
}

const Json& Json::At(std::string_view name) const {
    if (!IsObject()) ThrowExpected("an object");
    const Json* member = Find(name);
    if (!member) throw JsonError(Format("the member \"{0}\" is missing", name));
    return *member;
}

void Json::Set(std::string_view name, Json value) {
    if (IsNull()) _value = Members();
    if (!IsObject()) ThrowExpected("an object");
    auto& members = std::get<Members>(_value);
    // A replaced member keeps its position. An appended one can make the vector reallocate, which
    // invalidates pointers obtained from Find.
    const auto member = std::ranges::find(members, name, &Members::value_type::first);
    if (member == members.end()) {
        members.emplace_back(name, std::move(value));
    } else {
        member->second = std::move(value);
    }
}

bool Json::operator==(const Json& other) const {
    // The kind is compared before the content, so 1 and 1.0 differ, as do objects whose members
    // come in another order.
    return _value == other._value;
}

}  // namespace stage
