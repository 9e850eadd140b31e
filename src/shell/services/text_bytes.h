#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stage {

/// The scrambled text asset of a logical path ("LuaScript/ui/main", "Setting/Lang/cfg"), unscrambled: the package's
/// "assets/BinFile/<md5 of the path>.bytes". Nothing when there is none.
std::optional<std::string> LoadTextBytes(std::string_view astPath, std::string_view astName);

}  // namespace stage
