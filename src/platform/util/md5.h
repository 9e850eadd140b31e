#pragma once

#include <string>
#include <string_view>

namespace stage {

/// The MD5 digest as 32 lower-case hexadecimal digits. It names files; it secures nothing.
std::string Md5Hex(std::string_view bytes);

}  // namespace stage
