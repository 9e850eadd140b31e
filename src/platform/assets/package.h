#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/assets/asset.h"
#include "platform/util/json.h"

namespace stage {

class ZipArchive;

/// The game's package, a zip archive: "project.json", the built-in resources below "resources/", and the streaming
/// folder "assets/" that holds the bundles and the hashed text files. One package is mounted at a time; main thread
/// only.
class Package {
public:
    /// Opens the package, loads its ProjectSettings and makes the storage folders below `dataFolder`, which becomes
    /// the Device's. A missing,
    /// truncated or malformed package, or one without a readable "project.json" object, is an AssetError naming the
    /// file and the place.
    static void Mount(const std::filesystem::path& package, const std::filesystem::path& dataFolder);
    static bool isMounted();

    /// The package's absolute path.
    static const std::filesystem::path& path();
    static const Json& project();
    static const ZipArchive& archive();

    /// Whether the package has that entry, "assets/abd.json" for instance.
    static bool Has(std::string_view entry);
    /// The entry's bytes. Throws AssetError when it is missing or damaged.
    static Bytes Read(std::string_view entry);
};

/// Where the engine keeps files, as the client's resource paths are built from them: the Device's folders, and the
/// package's streaming folder. None ends in "/".
class StorageFolders {
public:
    /// DATA/persistent: kept between runs; the download folder lies below it.
    static std::string persistentDataPath();
    /// DATA/cache: may be emptied between runs.
    static std::string temporaryCachePath();
    /// "jar:file://<package>!/assets": the streaming folder, inside the package.
    static std::string streamingAssetsPath();
};

/// Reads whole files by location: a path on disk, or "jar:file://<zip>!/<entry>" for an entry of the package (or of
/// another zip archive). Synchronous. Throws AssetError naming the location for a missing or unreadable file.
Bytes ReadLocation(std::string_view location);
bool LocationExists(std::string_view location);

/// The built-in resources: the package's files below "resources/", looked up by their path without extensions.
class Resources {
public:
    /// "Internal/Env/env" finds "resources/Internal/Env/env.json". The asset is loaded once and shared while anyone
    /// holds it. Null when there is none; an AssetError when the file cannot become an asset.
    static AssetPtr Load(std::string_view path);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return AssetCast<T>(Load(path));
    }
    static bool Exists(std::string_view path);

    /// The key under which a file below "resources/" is found: its path without the extensions of its name.
    static std::string PathOf(std::string_view fileName);
};

}  // namespace stage
