#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/util/error.h"

namespace stage {

/// A store that cannot be read or written. The message names the store and, where there is one, the place.
class StoreError : public Error {
public:
    using Error::Error;
};

/// A value of a store: a 32-bit integer, a 32-bit float or a text. Texts are UTF-8.
using TypedValue = std::variant<int, float, std::string>;
using TypedValues = std::map<std::string, TypedValue, std::less<>>;

/// The typed values as JSON text, one member a key: {"volume":{"float":0.5}}. Keys are in order, so the same values
/// give the same text.
std::string EncodeTypedValues(const TypedValues& values);
/// Throws StoreError naming `place` and the key for text that EncodeTypedValues did not make.
TypedValues DecodeTypedValues(std::string_view text, std::string_view place);

/// The value as a T, or `fallback` when it is of another type.
template <class T>
T ValueOr(const TypedValue* value, T fallback) {
    if (const T* typed = value ? std::get_if<T>(value) : nullptr) return *typed;
    return fallback;
}

}  // namespace stage
