#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/math/vector.h"

namespace stage {

/// What the game may know of the machine that it runs on. Main thread only.
class Device {
public:
    /// The machine's model name as the system gives it, or "Stage Player".
    static const std::string& model();
    /// The name the machine goes by on its network, or the model when it has none.
    static const std::string& name();
    static int64_t memoryMegabytes();
    /// The system's language as the engine codes it: the locale's language of LC_ALL, LC_MESSAGES or LANG.
    enum class SystemLanguage { Arabic = 1, Chinese = 6, English = 10, Unknown = 42 };
    static SystemLanguage systemLanguage();
    /// The game is built for phones: the engine always reports this platform.
    static std::string_view platform() { return "Android"; }
    static bool isHeadless();
    static void SetHeadless(bool headless);

    /// In pixels: from the window, or from --size.
    static Vec2i screenSize();
    static float dpi();
    static void SetScreen(Vec2i size, float dpi);

    /// The persistent and cache folders lie below this one: by default the user's data folder, else --data.
    static const std::filesystem::path& dataFolder();
    static void SetDataFolder(std::filesystem::path folder);
    /// Made when first asked for.
    static std::filesystem::path persistentFolder();
    static std::filesystem::path cacheFolder();
};

}  // namespace stage
