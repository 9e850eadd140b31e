#pragma once

#include <string>

#include "platform/util/json.h"

namespace stage {

/// The game's settings from its project.json (docs/content.md): the first scene, the keys of the vendor services and
/// the update key; the render and sorting layers go to RenderLayers and SortingLayers. Main thread only.
class ProjectSettings {
public:
    struct AssetReference {
        std::string bundle, asset;
    };

    /// Replaces the settings. Throws an AssetError that names project.json and the place of a bad value.
    static void Load(const Json& project);

    static const AssetReference& firstScene();
    /// The "sdk" object, or null.
    static const Json& sdk();
    /// "updateKey": the public key that downloaded resources must be signed with, or "" when the game has none (and
    /// so installs no downloaded resources).
    static const std::string& updateKey();
};

}  // namespace stage
