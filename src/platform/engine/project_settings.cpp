/*
 * Checks the parsed project.json and keeps the settings that the rest of the engine asks for. Load
 * walks the keys into a fresh Settings, passes the whole object to ConfigureLayers, and replaces
 * the current settings as its last act. The getters return references into that one shared object,
 * so their contents change with the next successful Load.
 */
#include "platform/engine/project_settings.h"

#include "platform/assets/asset.h"
#include "platform/crypto/signature.h"
#include "platform/render/layers.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

struct Settings {
    ProjectSettings::AssetReference firstScene;
    Json sdk;
    std::string updateKey;
};

Settings& Current() {
    return Immortal<Settings>();
}

// The place is the key at fault, as in "project.json: /sdk: expected an object".
[[noreturn]] void Fail(std::string_view place, std::string_view what) {
    throw AssetError(Format("project.json: /{0}: {1}", place, what));
}

}  // namespace

void ProjectSettings::Load(const Json& project) {
    // Filled separately so that a failure halfway leaves the earlier settings in force.
    Settings next;
    if (!project.IsObject()) Fail("", "expected an object");
    for (const auto& [key, value] : project.AsObject()) {
        if (key == "firstScene") {
            const Json* bundle = value.Find("bundle");
            const Json* asset = value.Find("asset");
            // The asset name must not be empty, but an empty bundle name is accepted.
            if (!bundle || !asset || !bundle->IsString() || !asset->IsString() || asset->AsString().empty()) {
                Fail(key, "expected {\"bundle\": ..., \"asset\": ...}");
            }
            next.firstScene = {bundle->AsString(), asset->AsString()};
        } else if (key == "sdk") {
            if (!value.IsObject()) Fail(key, "expected an object");
            next.sdk = value;
        } else if (key == "updateKey") {
            if (!value.IsString() || !IsPublicKey(value.AsString())) {
                Fail(key, "expected the Base64 of an Ed25519 public key, as stage-pack keygen writes it");
            }
            next.updateKey = value.AsString();
        } else if (key != "name" && key != "renderLayers" && key != "sortingLayers") {
            // The three names above are allowed without a check in this loop; a misspelt key is an
            // error instead of being ignored.
            Fail(key, "this setting is unknown");
        }
    }
    try {
        ConfigureLayers(project);
    } catch (const AssetError&) {
        throw;
    } catch (const Error& failure) {
        // Rewrapped so that a layer error also reaches the caller as an AssetError.
        throw AssetError(failure.what());
    }
    Current() = std::move(next);
}

const ProjectSettings::AssetReference& ProjectSettings::firstScene() {
    return Current().firstScene;
}

const Json& ProjectSettings::sdk() {
    return Current().sdk;
}

const std::string& ProjectSettings::updateKey() {
    return Current().updateKey;
}

}  // namespace stage
