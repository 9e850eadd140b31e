#pragma once

#include <string>

namespace stage {

/// The client's settings asset, the built-in resource "Internal/Env/env" (a JSON object of the fields below; a field
/// that it leaves out keeps its default). Main thread only.
class Env {
public:
    static constexpr const char* envLoadFile = "Internal/Env/env";

    /// Loaded on first use and kept. Null, with the error "Env asset is not found!", while the package has none or
    /// it is not a readable settings object; every later use tries again.
    static Env* Instance();

    std::string LaunchUI = "Internal/Launch/LaunchPanel";
    std::string LaunchText = "Internal/Launch/TextCfg";
    std::string LuaScriptRootDir = "LuaScript";
    std::string BridgeScriptRootDir = "LuaScript/Bridge";
    /// The folder of the hashed text files.
    std::string TextFileRTRD = "BinFile";
    std::string UIAtlasPath = "UI/UIAtlas";
    std::string ShaderPath = "GameShader";

    /// Debug log lines are written only while this is on; the start-up switches it off.
    bool isDebug() const { return _isDebug; }
    void SetIsDebug(bool isDebug) { _isDebug = isDebug; }

    /// The three storage locations of the resource system, each ending in "/", computed once.
    class ResDynamicPath {
    public:
        /// Computes all three; later calls do nothing.
        static void Init();
        /// The streaming folder inside the package: "jar:file://<package>!/assets/".
        static const std::string& streamPath();
        /// The download folder, whose files win over the packaged ones: "<persistent>/_Cache/". Never the packaged
        /// folder and never empty, since a cover launch deletes it.
        static const std::string& dataPath();
        /// "<cache>/_Tmp/".
        static const std::string& tmpPath();
    };

private:
    bool _isDebug = true;
};

}  // namespace stage
