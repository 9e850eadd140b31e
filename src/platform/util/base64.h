#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stage {

/// Standard Base64 with padding, as keys and signatures are written in text files.
std::string ToBase64(std::string_view bytes);
/// The bytes, or nothing for a text that is not padded Base64.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace stage
