#pragma once

#include <string>

namespace stage {

/// Platform and version queries for the scripts.
class LuaHelper {
public:
    /// A flag that only the scripts read and write.
    static inline bool isDebug = false;

    /// The player never runs inside an editor.
    static bool isEditor() { return false; }
    /// The engine's run-time platform code of the phones that the game is built for.
    static constexpr int ANDROID = 11;

    /// The engine's run-time platform code, and its name.
    static int platform();
    static std::string platformName();
    /// The application version and the resource version, as dotted text: 123 is "1.2.3".
    static std::string GetVersionDesc();
    static std::string GetResCodeDesc();
    static std::string GetUniqueRid();
};

}  // namespace stage
