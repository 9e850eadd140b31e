/*
 * Holds the sorting layer and render layer names in one shared state and translates between names
 * and numbers. ConfigureLayers takes both lists from the project's JSON and passes them to the two
 * Configure methods. Each of those builds its new tables aside and stores them after the last
 * check, so a refused list leaves the former tables standing. Sorting ranks come from a map,
 * render layer numbers from a search through 32 slots.
 */
#include "platform/render/layers.h"

#include <algorithm>

#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

// A name's value in sortingValues is its index in sorting, so the two must be replaced together.
struct LayerState {
    std::vector<std::string> sorting{"Default"};
    StringMap<int> sortingValues{{"Default", 0}};
    uint32_t sortingGeneration = 1;
    std::vector<std::string> render = [] {
        std::vector<std::string> names(32);
        names[0] = "Default";
        return names;
    }();
};

LayerState& State() {
    return Immortal<LayerState>();
}

std::vector<std::string> Names(const Json& list, std::string_view member) {
    if (!list.IsArray()) throw Error(Format("project.json: /{0}: expected an array of names", member));
    std::vector<std::string> names;
    for (const Json& name : list.AsArray()) {
        if (!name.IsString()) throw Error(Format("project.json: /{0}: expected an array of names", member));
        names.push_back(name.AsString());
    }
    return names;
}

}  // namespace

void SortingLayers::Configure(const std::vector<std::string>& names) {
    std::vector<std::string> ordered = names;
    // {"Back", "Front"} becomes Default 0, Back 1, Front 2; a list that has "Default" keeps its
    // own order.
    if (std::ranges::find(ordered, "Default") == ordered.end()) ordered.insert(ordered.begin(), "Default");
    StringMap<int> values;
    for (size_t index = 0; index < ordered.size(); ++index) {
        if (!values.emplace(ordered[index], static_cast<int>(index)).second) {
            throw Error(Format("the sorting layer \"{0}\" is named twice", ordered[index]));
        }
    }
    State().sorting = std::move(ordered);
    State().sortingValues = std::move(values);
    ++State().sortingGeneration;
}

uint32_t SortingLayers::generation() {
    return State().sortingGeneration;
}

const std::vector<std::string>& SortingLayers::names() {
    return State().sorting;
}

int SortingLayers::ValueOf(std::string_view name) {
    const int* value = FindValue(State().sortingValues, name);
    // The recursion ends after one step, because Configure sees to it that "Default" is in the
    // map.
    return value ? *value : ValueOf("Default");
}

bool SortingLayers::Exists(std::string_view name) {
    return FindValue(State().sortingValues, name) != nullptr;
}

void RenderLayers::Configure(const std::vector<std::string>& names) {
    if (names.size() > 32) throw Error(Format("there are 32 render layers, not {0}", names.size()));
    std::vector<std::string> layers(32);
    StringSet seen;
    for (size_t index = 0; index < names.size(); ++index) {
        // Skipped before the repeat test, so that several numbers can stay unnamed.
        if (names[index].empty()) continue;
        if (!seen.insert(names[index]).second) {
            throw Error(Format("the render layer \"{0}\" is named twice", names[index]));
        }
        layers[index] = names[index];
    }
    State().render = std::move(layers);
}

int RenderLayers::NameToLayer(std::string_view name) {
    // Unnamed slots hold "", so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& layers = State().render;
    const auto found = std::ranges::find(layers, name);
    return found == layers.end() ? -1 : static_cast<int>(found - layers.begin());
}

const std::string& RenderLayers::LayerToName(int layer) {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? State().render[static_cast<size_t>(layer)] : none;
}

uint32_t RenderLayers::MaskOf(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        // Layers 0 and 3 give 1 | 8 = 9.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void ConfigureLayers(const Json& project) {
    // The render layers are stored before the sorting layers are read, so an error in the latter
    // leaves the new render layers in force.
    if (const Json* render = project.Find("renderLayers")) RenderLayers::Configure(Names(*render, "renderLayers"));
    if (const Json* sorting = project.Find("sortingLayers")) SortingLayers::Configure(Names(*sorting, "sortingLayers"));
}

}  // namespace stage
