/*
 * Reads an animator controller from JSON and registers that reader for assets of the kind
 * "animator". Parse walks the layers and their states in file order, building the controller as it
 * goes and throwing at the first fault, so a controller is returned whole or not at all. The
 * hashes stored here come from Animator::StringToHash, which Animator::Play also applies to the
 * name it is given, and that is what lets a name find its state.
 */
#include "platform/animation/animator_controller.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/util/format.h"
#include "platform/util/json.h"

namespace stage {

std::shared_ptr<AnimatorController> AnimatorController::Parse(
    std::string_view text, std::string_view place,
    const std::function<AssetPtr(std::string_view, std::string_view)>& resolve) {
    // Builds the error and leaves the throwing to the caller. `where` is a JSON pointer such as
    // /layers/0/states/2/speed.
    const auto fail = [&](const std::string& where, std::string_view what) {
        return AssetError(Format("{0}: {1}: {2}", place, where, what));
    };
    // Refuses members that are not listed, so a misspelt optional one such as "sped" is reported
    // and not silently ignored.
    const auto only = [&](const Json& json, const std::string& where, std::initializer_list<std::string_view> names) {
        for (const auto& [member, value] : json.AsObject()) {
            if (std::find(names.begin(), names.end(), member) == names.end()) {
                std::string list;
                for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
                throw fail(where + "/" + member, "unknown member; expected " + list);
            }
        }
    };
    Json json;
    try {
        json = Json::Parse(text);
    } catch (const JsonError& error) {
        throw AssetError(Format("{0}: {1}", place, error.what()));
    }
    if (!json.IsObject()) throw fail("/", "expected an object with layers");
    only(json, "", {"layers"});
    const Json* layers = json.Find("layers");
    if (!layers || !layers->IsArray()) throw fail("/layers", "expected an array of layers");
    auto controller = std::make_shared<AnimatorController>();
    for (size_t layerIndex = 0; layerIndex < layers->AsArray().size(); ++layerIndex) {
        const Json& layerJson = layers->AsArray()[layerIndex];
        const std::string where = "/layers/" + std::to_string(layerIndex);
        if (!layerJson.IsObject()) throw fail(where, "expected an object with a name and states");
        only(layerJson, where, {"name", "states", "defaultState"});
        const Json* name = layerJson.Find("name");
        if (!name || !name->IsString() || name->AsString().empty()) throw fail(where + "/name", "expected a name");
        Layer& layer = controller->layers.emplace_back();
        layer.name = name->AsString();
        // The bound leaves out the layer just added, which would match itself. GetLayerIndex
        // returns the first layer of a name, so a second could not be reached by it.
        for (size_t other = 0; other + 1 < controller->layers.size(); ++other) {
            if (controller->layers[other].name == layer.name)
                throw fail(where + "/name", "a second layer of that name");
        }
        const Json* states = layerJson.Find("states");
        if (!states || !states->IsArray()) throw fail(where + "/states", "expected an array of states");
        for (size_t stateIndex = 0; stateIndex < states->AsArray().size(); ++stateIndex) {
            const Json& stateJson = states->AsArray()[stateIndex];
            const std::string at = where + "/states/" + std::to_string(stateIndex);
            if (!stateJson.IsObject()) throw fail(at, "expected an object with a name and a clip");
            only(stateJson, at, {"name", "clip", "speed"});
            const Json* stateName = stateJson.Find("name");
            if (!stateName || !stateName->IsString() || stateName->AsString().empty()) {
                throw fail(at + "/name", "expected a name");
            }
            State state;
            state.name = stateName->AsString();
            // Names are unique only within a layer. The same name on two layers is allowed, and
            // Animator::Play without a layer then enters the first of them.
            for (const State& other : layer.states) {
                if (other.name == state.name) throw fail(at + "/name", "a second state of that name in the layer");
            }
            state.nameHash = Animator::StringToHash(state.name);
            // State "Run" of layer "Base" is hashed as "Base.Run", the long form that Play,
            // HasState and IsName also accept.
            state.fullPathHash = Animator::StringToHash(layer.name + "." + state.name);
            // A missing or null clip is allowed: the state then writes nothing and counts as one
            // second long.
            if (const Json* clip = stateJson.Find("clip"); clip && !clip->IsNull()) {
                const bool named = clip->IsString();
                if (!named && !(clip->IsObject() && clip->Find("bundle") && clip->Find("asset"))) {
                    throw fail(at + "/clip", "expected a clip's name or {\"bundle\": ..., \"asset\": ...}");
                }
                AssetPtr asset;
                // An exception from finding the asset is thrown again with the pointer of this
                // clip, so the message tells which state asked for it.
                try {
                    asset = named ? resolve("", clip->AsString())
                                  : resolve(clip->At("bundle").AsString(), clip->At("asset").AsString());
                } catch (const std::exception& error) {
                    throw fail(at + "/clip", error.what());
                }
                state.clip = AssetCast<AnimationClip>(asset);
                if (!state.clip) throw fail(at + "/clip", "the asset " + clip->Dump() + " is no clip");
            }
            if (const Json* speed = stateJson.Find("speed")) {
                // An infinite speed would spoil the layer's time for good, as it is added up frame
                // by frame. Zero and negative numbers pass: 0 holds the state and -1 runs it
                // backward.
                if (!speed->IsNumber() || !std::isfinite(speed->AsFloat()))
                    throw fail(at + "/speed", "expected a number");
                state.speed = speed->AsFloat();
            }
            layer.states.push_back(std::move(state));
        }
        // Without a "defaultState" the first state is the default. This and the search below need
        // the states read already.
        if (!layer.states.empty()) layer.defaultState = 0;
        if (const Json* first = layerJson.Find("defaultState")) {
            // Back to -1 so that a failed search shows. With states "Idle" and "Run", "Run" gives
            // 1; a value that is not a string skips the loop and fails, as does any name on a
            // layer without states.
            layer.defaultState = -1;
            for (size_t index = 0; first->IsString() && index < layer.states.size(); ++index) {
                if (layer.states[index].name == first->AsString()) layer.defaultState = static_cast<int>(index);
            }
            if (layer.defaultState < 0)
                throw fail(where + "/defaultState", "expected the name of a state of the layer");
        }
    }
    return controller;
}

namespace {

// Constructed during static initialisation, so the kind is registered without a call from
// elsewhere. The explicit return type turns the controller's pointer into the AssetPtr that the
// registration takes.
const AssetKindRegistration animators("animator", [](const AssetSource& source) -> AssetPtr {
    return AnimatorController::Parse(source.bytes, source.place, source.resolve);
});

}  // namespace

}  // namespace stage
