/*
 * Loads the settings asset into one Env for the whole run and builds the storage paths, both on
 * first use and both kept in Immortal state. Env::Instance parses the asset through ParseEnv and
 * then gives Logcat a switch that reads the debug flag at each call, so a later SetIsDebug needs
 * no new registration. The path getters fill their own string on demand, and Init merely calls all
 * three.
 */
#include "core/util/env.h"

#include <memory>

#include "core/log/logcat.h"
#include "platform/assets/package.h"
#include "platform/assets/text_asset.h"
#include "platform/util/immortal.h"
#include "platform/util/json.h"

namespace stage {
namespace {

struct EnvState {
    std::unique_ptr<Env> instance;
};

struct Paths {
    bool isInit = false;
    std::string dataPath, streamingPath, tmpCachePath;
};

// An absent field leaves `into` alone, which is how the defaults of Env survive.
void ReadString(const Json& json, std::string_view field, std::string& into) {
    if (const Json* value = json.Find(field)) into = value->AsString();
}

/// Throws for a file that is not a settings object.
std::unique_ptr<Env> ParseEnv(const TextAsset& text) {
    static constexpr std::string_view FIELDS[] = {
        "LaunchUI",     "LaunchText",  "LuaScriptRootDir", "BridgeScriptRootDir",
        "TextFileRTRD", "UIAtlasPath", "ShaderPath",       "_isDebug"};
    const Json json = Json::Parse(text.text());
    if (!json.IsObject()) json.ThrowExpected("an object of settings");
    // A misspelt name fails the whole load instead of quietly leaving a default in place:
    // "LaunchUi" throws here. A new setting therefore needs an entry in FIELDS as well as a read
    // below.
    for (const auto& [name, value] : json.AsObject()) {
        if (std::ranges::find(FIELDS, name) == std::end(FIELDS)) throw JsonError(Format("unknown field \"{0}\"", name));
    }
    auto env = std::make_unique<Env>();
    ReadString(json, "LaunchUI", env->LaunchUI);
    ReadString(json, "LaunchText", env->LaunchText);
    ReadString(json, "LuaScriptRootDir", env->LuaScriptRootDir);
    ReadString(json, "BridgeScriptRootDir", env->BridgeScriptRootDir);
    ReadString(json, "TextFileRTRD", env->TextFileRTRD);
    ReadString(json, "UIAtlasPath", env->UIAtlasPath);
    ReadString(json, "ShaderPath", env->ShaderPath);
    if (const Json* debug = json.Find("_isDebug")) env->SetIsDebug(debug->AsBool());
    return env;
}

// Looks at the stored state directly, since Env::Instance() could load the asset and log errors
// from inside a logging check. Without an instance the answer is false.
bool IsDebugOn() {
    const auto& instance = Immortal<EnvState>().instance;
    return instance && instance->isDebug();
}

}  // namespace

Env* Env::Instance() {
    auto& state = Immortal<EnvState>();
    if (state.instance) return state.instance.get();
    try {
        // Before the package is mounted nothing is loaded or stored, so a call after mounting can
        // still succeed.
        if (Package::isMounted()) {
            if (auto text = Resources::Load<TextAsset>(envLoadFile)) state.instance = ParseEnv(*text);
        }
    } catch (const Error& failure) {
        Logcat::Err("{0}: {1}", envLoadFile, failure.what());
    }
    if (!state.instance) {
        Logcat::Err("Env asset is not found!");
        return nullptr;
    }
    // Reached only by the call that loaded the settings; later calls return at the top.
    Logcat::SetDebugSwitch(IsDebugOn);
    return state.instance.get();
}

void Env::ResDynamicPath::Init() {
    auto& paths = Immortal<Paths>();
    if (paths.isInit) return;
    streamPath();
    dataPath();
    tmpPath();
    paths.isInit = true;
}

const std::string& Env::ResDynamicPath::streamPath() {
    auto& paths = Immortal<Paths>();
    // Empty means not computed yet. The appended "/" keeps a computed path from being empty, so
    // the folder is asked for once.
    if (paths.streamingPath.empty()) paths.streamingPath = StorageFolders::streamingAssetsPath() + "/";
    return paths.streamingPath;
}

const std::string& Env::ResDynamicPath::dataPath() {
    auto& paths = Immortal<Paths>();
    if (paths.dataPath.empty()) paths.dataPath = StorageFolders::persistentDataPath() + "/_Cache/";
    return paths.dataPath;
}

const std::string& Env::ResDynamicPath::tmpPath() {
    auto& paths = Immortal<Paths>();
    if (paths.tmpCachePath.empty()) paths.tmpCachePath = StorageFolders::temporaryCachePath() + "/_Tmp/";
    return paths.tmpCachePath;
}

}  // namespace stage
