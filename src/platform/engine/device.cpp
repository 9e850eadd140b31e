/*
 * Answers questions about the machine from system files, environment variables and sysconf, and
 * keeps the few values that the program sets itself in one shared DeviceState. Model and name are
 * read once and kept. The data folder is worked out on first use unless one was set before, and
 * the persistent and cache folders are created below it when requested.
 */
#include "platform/engine/device.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/util/immortal.h"

namespace stage {
namespace {

struct DeviceState {
    Vec2i screenSize{1280, 720};
    float dpi = 160;
    bool isHeadless = false;
    std::filesystem::path dataFolder;
};

DeviceState& State() {
    return Immortal<DeviceState>();
}

std::string ReadModel() {
    for (const char* path : {"/sys/class/dmi/id/product_name", "/proc/device-tree/model"}) {
        std::ifstream file(path);
        std::string line;
        if (std::getline(file, line)) {
            // A device-tree string ends in a NUL byte, which getline keeps, so it is trimmed along
            // with trailing white space.
            while (!line.empty() && (line.back() == '\0' || std::isspace(static_cast<unsigned char>(line.back())))) {
                line.pop_back();
            }
            if (!line.empty()) return line;
        }
    }
    return "Stage Player";
}

std::string ReadName() {
    // Zero-filled and passed one byte short, so the name is terminated even when it is cut off.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') return host;
    return Device::model();
}

std::filesystem::path FolderIn(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

const std::string& Device::model() {
    // The string is not freed, so the returned reference stays valid while static objects are
    // destroyed at exit.
    static const auto& model = *new std::string(ReadModel());
    return model;
}

const std::string& Device::name() {
    static const auto& name = *new std::string(ReadName());
    return name;
}

Device::SystemLanguage Device::systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(variable);
        // An empty variable counts as unset. The first non-empty one decides, even when its
        // language is not listed: LC_ALL=fr_FR with LANG=en_US gives Unknown.
        if (!locale || !*locale) continue;
        const std::string_view language(locale);
        if (language.starts_with("en")) return SystemLanguage::English;
        if (language.starts_with("zh")) return SystemLanguage::Chinese;
        if (language.starts_with("ar")) return SystemLanguage::Arabic;
        return SystemLanguage::Unknown;
    }
    return SystemLanguage::Unknown;
}

int64_t Device::memoryMegabytes() {
    // For example, 2,097,152 pages of 4,096 bytes give 8,192.
    return int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGE_SIZE) / (1024 * 1024);
}

bool Device::isHeadless() {
    return State().isHeadless;
}

void Device::SetHeadless(bool headless) {
    State().isHeadless = headless;
}

Vec2i Device::screenSize() {
    return State().screenSize;
}

float Device::dpi() {
    return State().dpi;
}

void Device::SetScreen(Vec2i size, float dpi) {
    State().screenSize = size;
    State().dpi = dpi;
}

const std::filesystem::path& Device::dataFolder() {
    auto& folder = State().dataFolder;
    // An empty path means not chosen yet. Once filled in, later changes to the environment have no
    // effect.
    if (folder.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            folder = std::filesystem::path(xdg) / "stage";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            folder = std::filesystem::path(home) / ".local/share/stage";
        } else {
            folder = std::filesystem::temp_directory_path() / "stage";
        }
    }
    return folder;
}

void Device::SetDataFolder(std::filesystem::path folder) {
    State().dataFolder = std::move(folder);
}

std::filesystem::path Device::persistentFolder() {
    // An existing folder is left as it is; one that cannot be created throws.
    return FolderIn(dataFolder() / "persistent");
}

std::filesystem::path Device::cacheFolder() {
    return FolderIn(dataFolder() / "cache");
}

}  // namespace stage
