#pragma once

#include <string_view>
#include <vector>

namespace stage::pack {

/// A script of the binding layer's own (lua/), which every package carries below the script root.
struct BindingScript {
    std::string_view path;  // "fwk/base/bridge.lua"
    std::string_view code;
};

/// Built into the packer from lua/.
const std::vector<BindingScript>& BindingScripts();

}  // namespace stage::pack
