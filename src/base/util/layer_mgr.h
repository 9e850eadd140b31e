#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace stage {

class Node;

/// The render layers by name, as the package's "project.json" names them (RenderLayers). Each name is looked up once
/// and cached, -1 included for a name that the project lacks. Main thread only.
class LayerMgr {
public:
    static int NameToLayer(std::string_view name);

    /// The mask with the bit of each layer, its number taken modulo 32 (so -1 is bit 31).
    static uint32_t MakeMask(std::span<const int> varLayer);
    static uint32_t MakeMask(std::span<const std::string_view> varLayer);
    static uint32_t MakeMask(std::initializer_list<std::string_view> varLayer) {
        return MakeMask(std::span<const std::string_view>(varLayer.begin(), varLayer.size()));
    }
    static uint32_t OnlyIncluding(std::span<const int> varLayer) { return MakeMask(varLayer); }
    static uint32_t OnlyIncluding(std::span<const std::string_view> varLayer) { return MakeMask(varLayer); }
    static uint32_t OnlyIncluding(std::initializer_list<std::string_view> varLayer) { return MakeMask(varLayer); }

    /// Does nothing for a missing root, a layer outside 0 to 31, or a root that has the layer already (even when
    /// descendants differ). Recursively, sets the root and every descendant, level by level.
    static void SetLayer(Node* root, std::string_view layerName, bool isRecursively);
    static void SetLayer(Node* root, int layerValue, bool isRecursively);
};

}  // namespace stage
