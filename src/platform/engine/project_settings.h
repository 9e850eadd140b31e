#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/util/json.h"

namespace stage {

/// The game's settings from its project.json: the names of the render layers and the sorting layers, the first
/// scene, and the keys of the vendor services. Main thread only.
///
///     {"layers": {"Default": 0, "UI": 5, "Avatar": 8},
///      "sortingLayers": ["Default", "Billboard", "Inter", "Home"],
///      "firstScene": {"bundle": "scenes/launch", "asset": "Launch"},
///      "sdk": {"analyticsKey": "..."}}
class ProjectSettings {
public:
    struct AssetReference {
        std::string bundle, asset;
    };

    /// Replaces the settings. Throws an AssetError that names project.json and the place of a bad value.
    static void Load(const Json& project);

    /// The render layer of that name, or -1. Layer 0 is "Default" unless the project names it otherwise.
    static int LayerOf(std::string_view name);
    /// The name of a render layer 0..31; empty when it has none.
    static std::string_view LayerName(int layer);
    /// In drawing order, "Default" among them (first unless the project places it).
    static const std::vector<std::string>& sortingLayers();
    /// The place of a sorting layer in drawing order, or -1.
    static int SortingLayerIndex(std::string_view name);
    static const AssetReference& firstScene();
    /// The "sdk" object, or null.
    static const Json& sdk();
};

}  // namespace stage
