#include "platform/engine/project_settings.h"

#include <array>

#include "platform/assets/asset.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

constexpr int LAYER_COUNT = 32;

struct Settings {
    std::array<std::string, LAYER_COUNT> layers{"Default"};
    std::vector<std::string> sortingLayers{"Default"};
    ProjectSettings::AssetReference firstScene;
    Json sdk;
};

Settings& Current() {
    return Immortal<Settings>();
}

[[noreturn]] void Fail(std::string_view place, std::string_view what) {
    throw AssetError(Format("project.json: /{0}: {1}", place, what));
}

}  // namespace

void ProjectSettings::Load(const Json& project) {
    Settings next;
    if (!project.IsObject()) Fail("", "expected an object");
    for (const auto& [key, value] : project.AsObject()) {
        if (key == "layers") {
            if (!value.IsObject()) Fail(key, "expected an object of layer names and numbers");
            for (const auto& [name, number] : value.AsObject()) {
                if (!number.IsInteger() || number.AsInt64() < 0 || number.AsInt64() >= LAYER_COUNT) {
                    Fail("layers/" + name, "expected a layer number from 0 to 31");
                }
                if (name.empty()) Fail("layers", "a layer needs a name");
                for (auto& other : next.layers) {
                    if (other == name) other.clear();  // a name moved from its default place
                }
                next.layers[number.AsInt()] = name;
            }
        } else if (key == "sortingLayers") {
            if (!value.IsArray()) Fail(key, "expected an array of names");
            next.sortingLayers.clear();
            for (size_t i = 0; i < value.AsArray().size(); ++i) {
                const auto& name = value.AsArray()[i];
                if (!name.IsString() || name.AsString().empty()) Fail(Format("{0}/{1}", key, i), "expected a name");
                for (const auto& other : next.sortingLayers) {
                    if (other == name.AsString()) Fail(Format("{0}/{1}", key, i), "this sorting layer is named twice");
                }
                next.sortingLayers.push_back(name.AsString());
            }
            if (std::find(next.sortingLayers.begin(), next.sortingLayers.end(), "Default") ==
                next.sortingLayers.end()) {
                next.sortingLayers.insert(next.sortingLayers.begin(), "Default");
            }
        } else if (key == "firstScene") {
            const Json* bundle = value.Find("bundle");
            const Json* asset = value.Find("asset");
            if (!bundle || !asset || !bundle->IsString() || !asset->IsString() || asset->AsString().empty()) {
                Fail(key, "expected {\"bundle\": ..., \"asset\": ...}");
            }
            next.firstScene = {bundle->AsString(), asset->AsString()};
        } else if (key == "sdk") {
            if (!value.IsObject()) Fail(key, "expected an object");
            next.sdk = value;
        } else if (key != "name") {
            Fail(key, "this setting is unknown");
        }
    }
    Current() = std::move(next);
}

int ProjectSettings::LayerOf(std::string_view name) {
    const auto& layers = Current().layers;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!name.empty() && layers[layer] == name) return layer;
    }
    return -1;
}

std::string_view ProjectSettings::LayerName(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? std::string_view(Current().layers[layer]) : std::string_view();
}

const std::vector<std::string>& ProjectSettings::sortingLayers() {
    return Current().sortingLayers;
}

int ProjectSettings::SortingLayerIndex(std::string_view name) {
    const auto& layers = Current().sortingLayers;
    const auto found = std::find(layers.begin(), layers.end(), name);
    return found == layers.end() ? -1 : static_cast<int>(found - layers.begin());
}

const ProjectSettings::AssetReference& ProjectSettings::firstScene() {
    return Current().firstScene;
}

const Json& ProjectSettings::sdk() {
    return Current().sdk;
}

}  // namespace stage
