/*
 * Turns a map of typed values into JSON text and back. Each value is wrapped in an object whose
 * single member names its type, so that an int and a float of equal value stay distinct after a
 * round trip. Decoding is all or nothing: the first bad entry throws StoreError and no partial map
 * is returned.
 */
#include "platform/store/typed_value.h"

#include <cmath>

#include "platform/util/format.h"
#include "platform/util/json.h"

namespace stage {
namespace {

// JSON has no infinities or NaN: those floats are kept as texts.
Json FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Every float is exactly a double, so the widening loses nothing.
    return static_cast<double>(value);
}

float FloatFromJson(const Json& json) {
    if (json.IsString()) {
        const auto& text = json.AsString();
        // The spellings must match those of FloatToJson.
        if (text == "nan") return NAN;
        if (text == "inf") return INFINITY;
        if (text == "-inf") return -INFINITY;
    }
    return json.AsFloat();
}

}  // namespace

std::string EncodeTypedValues(const TypedValues& values) {
    Json::Members members;
    for (const auto& [key, value] : values) {
        Json typed;
        if (const int* number = std::get_if<int>(&value)) {
            typed.Set("int", *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            typed.Set("float", FloatToJson(*real));
        } else {
            // The last of the three alternatives. A fourth type in TypedValue needs its own branch
            // here and in the decoder, or std::get throws.
            typed.Set("string", std::get<std::string>(value));
        }
        members.emplace_back(key, std::move(typed));
    }
    return Json(std::move(members)).Dump();
}

TypedValues DecodeTypedValues(std::string_view text, std::string_view place) {
    TypedValues values;
    Json json;
    try {
        json = Json::Parse(text);
    } catch (const JsonError& failure) {
        throw StoreError(Format("{0}: damaged: {1}", place, failure.what()));
    }
    if (!json.IsObject()) throw StoreError(Format("{0}: damaged: expected an object of values", place));
    for (const auto& [key, typed] : json.AsObject()) {
        try {
            // Exactly one member, as in {"int":3}: front() below relies on it.
            if (!typed.IsObject() || typed.AsObject().size() != 1) typed.ThrowExpected("one typed value");
            const auto& [type, value] = typed.AsObject().front();
            if (type == "int") {
                values.insert_or_assign(key, value.AsInt());
            } else if (type == "float") {
                values.insert_or_assign(key, FloatFromJson(value));
            } else if (type == "string") {
                values.insert_or_assign(key, value.AsString());
            } else {
                throw JsonError(Format("no values are of type \"{0}\"", type));
            }
        } catch (const JsonError& failure) {
            // Adds the place and the key to what the value's own error says, and covers the
            // unknown type thrown above.
            throw StoreError(Format("{0}: damaged at \"{1}\": {2}", place, key, failure.what()));
        }
    }
    return values;
}

}  // namespace stage
