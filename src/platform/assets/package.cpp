/*
 * Holds the one mounted package as process-wide state and serves entries, storage paths and
 * built-in resources from it. Mount opens, checks and indexes the archive in a local value and
 * stores that value as its last step. From then on Resources::Load goes from a path to an entry
 * name, to bytes, to an asset. ReadLocation and LocationExists also work unmounted, since they
 * accept disk paths and other zip archives.
 */
#include "platform/assets/package.h"

#include "platform/engine/device.h"
#include "platform/engine/project_settings.h"

#include <cstdlib>
#include <optional>

#include "platform/archive/zip_archive.h"
#include "platform/assets/asset_bundle.h"
#include "platform/util/console.h"
#include "platform/util/file.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view JAR_PREFIX = "jar:file://";
constexpr std::string_view RESOURCES = "resources/";

// An empty archive marks the state before the first successful mount; RequireMounted and isMounted
// both test it.
struct MountedPackage {
    fs::path path;
    std::optional<ZipArchive> archive;
    Json project;
    StringMap<std::string> resources;  // path without extensions to entry name
    // Weak, so that the cache never keeps an asset alive; an expired entry is replaced by the next
    // load.
    StringMap<std::weak_ptr<Asset>> loadedResources;
};

MountedPackage& Mounted() {
    return Immortal<MountedPackage>();
}

MountedPackage& RequireMounted() {
    auto& mounted = Mounted();
    if (!mounted.archive) throw AssetError("no package is mounted");
    return mounted;
}

// "jar:file://a/b.pkg!/assets/x" gives ("a/b.pkg", "assets/x").
std::optional<std::pair<std::string, std::string>> SplitJar(std::string_view location) {
    // No value means a plain disk path, which the callers read without any archive.
    if (!location.starts_with(JAR_PREFIX)) return std::nullopt;
    location.remove_prefix(JAR_PREFIX.size());
    const auto bang = location.find("!/");
    if (bang == std::string_view::npos) return std::pair{std::string(location), std::string()};
    // Skips both characters of "!/": in "a/b.pkg!/assets/x" the mark is at 7 and the entry starts
    // at 9.
    std::string_view entry = location.substr(bang + 2);
    while (entry.starts_with('/')) entry.remove_prefix(1);
    return std::pair{std::string(location.substr(0, bang)), std::string(entry)};
}

bool IsMountedPackage(const std::string& zipPath) {
    const auto& mounted = Mounted();
    if (!mounted.archive) return false;
    std::error_code error;
    // Equal strings spare the file system query; equivalent then catches another spelling of the
    // path or a link to the same file. On an error it gives false, so the path counts as another
    // archive.
    return zipPath == mounted.path.string() || fs::equivalent(zipPath, mounted.path, error);
}

}  // namespace

void Package::Mount(const fs::path& package, const fs::path& dataFolder) {
    // Filled apart from the shared state, so a throw below leaves the previously mounted package
    // in place.
    MountedPackage next;
    std::error_code error;
    next.path = fs::absolute(package, error).lexically_normal();
    if (error) next.path = package;
    try {
        next.archive = ZipArchive::OpenFile(next.path);
    } catch (const ArchiveError& failure) {
        throw AssetError(Format("cannot open the package: {0}", failure.what()));
    }
    const std::string label = next.path.string();
    if (!next.archive->Has("project.json")) throw AssetError(Format("{0}: there is no project.json", label));
    try {
        next.project = Json::Parse(next.archive->Read("project.json"));
    } catch (const Error& failure) {
        throw AssetError(Format("{0}: project.json: {1}", label, failure.what()));
    }
    if (!next.project.IsObject()) throw AssetError(Format("{0}: project.json: expected an object", label));
    try {
        ProjectSettings::Load(next.project);
    } catch (const AssetError& failure) {
        throw AssetError(Format("{0}: {1}", label, failure.what()));
    }
    for (const auto& entry : next.archive->entries()) {
        if (entry.isFolder || !entry.name.starts_with(RESOURCES)) continue;
        // "resources/Internal/Env/env.json" is stored under "Internal/Env/env". Files of one
        // folder that differ only in extension share a key.
        next.resources.emplace(Resources::PathOf(std::string_view(entry.name).substr(RESOURCES.size())), entry.name);
    }
    const fs::path data = fs::absolute(dataFolder, error);
    // Must come before the loop, which builds both folders from Device::dataFolder().
    Device::SetDataFolder(error ? dataFolder : data);
    for (const auto& folder : {Device::dataFolder() / "persistent", Device::dataFolder() / "cache"}) {
        fs::create_directories(folder, error);
        // symlink_status does not follow links, so a dangling link also counts as something in the
        // way. Other failures, such as a missing permission, go on to the throw below.
        if (error && fs::exists(fs::symlink_status(folder)) && !fs::is_directory(folder)) {
            // Something else took the folder's place: it is kept aside, and the game starts with the folder empty.
            const fs::path aside = KeepDamaged(folder);
            Console::Err(Format("{0} is not a folder; kept as {1}, the folder starts empty", folder.string(),
                                aside.filename().string()));
            // Sets error afresh, so the check below judges this second attempt.
            fs::create_directories(folder, error);
        }
        if (error) throw AssetError(Format("cannot make the folder {0}: {1}", folder.string(), error.message()));
    }
    // Replaces the cache of loaded resources too, so assets of the previous package are not served
    // for this one. The references that path and project return point into this object, and a new
    // mount changes what they show.
    Mounted() = std::move(next);
}

bool Package::isMounted() {
    return Mounted().archive.has_value();
}

const fs::path& Package::path() {
    return RequireMounted().path;
}

const Json& Package::project() {
    return RequireMounted().project;
}

const ZipArchive& Package::archive() {
    return *RequireMounted().archive;
}

bool Package::Has(std::string_view entry) {
    return RequireMounted().archive->Has(entry);
}

Bytes Package::Read(std::string_view entry) {
    try {
        return RequireMounted().archive->Read(entry);
    } catch (const ArchiveError& failure) {
        throw AssetError(failure.what());
    }
}

std::string StorageFolders::persistentDataPath() {
    // Called for its throw alone: Mount is what sets the Device's data folder, so no path is given
    // out before it.
    RequireMounted();
    return Device::persistentFolder().string();
}

std::string StorageFolders::temporaryCachePath() {
    RequireMounted();
    return Device::cacheFolder().string();
}

std::string StorageFolders::streamingAssetsPath() {
    // With "/x.json" appended, SplitJar gives back this same path and "assets/x.json", so
    // IsMountedPackage succeeds on the string comparison.
    return Format("{0}{1}!/assets", JAR_PREFIX, RequireMounted().path.string());
}

Bytes ReadLocation(std::string_view location) {
    const auto jar = SplitJar(location);
    if (!jar) {
        try {
            return ReadFile(fs::path(location));
        } catch (const FileError& failure) {
            throw AssetError(failure.what());
        }
    }
    try {
        if (IsMountedPackage(jar->first)) return Mounted().archive->Read(jar->second);
        // Any other archive is opened for this one read and dropped afterwards, so repeated reads
        // open it again.
        return ZipArchive::OpenFile(jar->first).Read(jar->second);
    } catch (const ArchiveError& failure) {
        throw AssetError(failure.what());
    }
}

bool LocationExists(std::string_view location) {
    const auto jar = SplitJar(location);
    std::error_code error;
    if (!jar) return fs::is_regular_file(fs::path(location), error);
    if (IsMountedPackage(jar->first)) return Mounted().archive->Has(jar->second);
    try {
        return ZipArchive::OpenFile(jar->first).Has(jar->second);
    } catch (const ArchiveError&) {
        // An archive that cannot be opened counts as not having the entry, where ReadLocation
        // would throw.
        return false;
    }
}

AssetPtr Resources::Load(std::string_view path) {
    auto& mounted = RequireMounted();
    const auto* entry = FindValue(mounted.resources, path);
    if (!entry) return nullptr;
    if (auto* loaded = FindValue(mounted.loadedResources, path)) {
        // The lock fails once the last holder has let go; the asset is then loaded again below.
        if (auto asset = loaded->lock()) return asset;
    }
    AssetSource source;
    std::tie(source.name, source.kind) = AssetKinds::NameAndKind(*entry);
    source.place = Format("{0}!/{1}", mounted.path.string(), *entry);
    source.bytes = Package::Read(*entry);
    // Lets an asset reach others while it loads. An empty bundle name means another built-in
    // resource, and a missing one throws here, although Load itself returns null for it.
    source.resolve = [](std::string_view bundle, std::string_view name) {
        if (bundle.empty()) {
            if (auto asset = Resources::Load(name)) return asset;
            throw AssetError(Format("no built-in resource \"{0}\"", name));
        }
        return AssetBundle::Resolve(bundle, name);
    };
    auto asset = AssetKinds::Load(source);
    // Stored only after loading has succeeded, so a failed load leaves no new entry and the next
    // call tries again.
    mounted.loadedResources.insert_or_assign(std::string(path), asset);
    return asset;
}

bool Resources::Exists(std::string_view path) {
    return FindValue(RequireMounted().resources, path) != nullptr;
}

std::string Resources::PathOf(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
    // The search starts after the last slash, so dots in folder names stay: "v1.2/icon.min.png"
    // gives "v1.2/icon". Without a dot the whole name is kept.
    const auto dot = fileName.find('.', slash == std::string_view::npos ? 0 : slash + 1);
    return std::string(fileName.substr(0, dot));
}

}  // namespace stage
