#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/json.h"

namespace stage {

/// The sorting layers of project.json, in drawing order: a layer of higher value draws later. "Default" is always
/// there; by default it is the only one. Main thread only.
class SortingLayers {
public:
    /// Replaces the layers; "Default" is put first when the list lacks it. Throws Error for a repeated name.
    static void Configure(const std::vector<std::string>& names);
    static const std::vector<std::string>& names();
    /// The drawing rank of the named layer; 0, Default's, for an unknown name.
    static int ValueOf(std::string_view name);
    static bool Exists(std::string_view name);
    /// Changes with every Configure, never 0: values worked out before are stale when it has changed.
    static uint32_t generation();
};

/// The render layers of project.json: names of layers 0 to 31, for cameras' culling masks. Layer 0 is "Default"
/// unless named otherwise. Main thread only.
class RenderLayers {
public:
    /// Names by layer number; "" leaves a number unnamed. Throws Error for more than 32 or a repeated name.
    static void Configure(const std::vector<std::string>& names);
    /// -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    /// "" for an unnamed layer or one outside 0 to 31.
    static const std::string& LayerToName(int layer);
    /// The mask of those layers; unknown names add nothing.
    static uint32_t MaskOf(const std::vector<std::string>& names);
};

/// Reads "renderLayers" (an array of names by layer number) and "sortingLayers" (an array of names in drawing order)
/// of project.json when they are there. Throws Error naming the member.
void ConfigureLayers(const Json& project);

}  // namespace stage
