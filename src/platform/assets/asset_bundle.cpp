#include "platform/assets/asset_bundle.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/package.h"
#include "platform/engine/clock.h"
#include "platform/engine/completions.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

StringMap<std::weak_ptr<AssetBundle>>& OpenBundles() {
    return Immortal<StringMap<std::weak_ptr<AssetBundle>>>();
}

std::string LabelOf(std::string_view location) {
    constexpr std::string_view JAR_PREFIX = "jar:file://";
    return std::string(location.starts_with(JAR_PREFIX) ? location.substr(JAR_PREFIX.size()) : location);
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::Open(std::string key, std::string_view location) {
    if (auto open = Find(key)) throw AssetError(Format("{0}: the bundle \"{1}\" is open already", location, key));
    const std::string label = LabelOf(location);
    Bytes bytes = ReadLocation(location);
    std::optional<ZipArchive> archive;
    try {
        archive = ZipArchive::OpenBytes(std::move(bytes), label);
    } catch (const ArchiveError& failure) {
        throw AssetError(Format("bundle \"{0}\": {1}", key, failure.what()));
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(std::move(key), std::string(location), std::move(*archive)));
    OpenBundles().insert_or_assign(bundle->_key, bundle);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::string key) {
    // Keys come from scripts: one must not lead out of the folders that hold bundles.
    const std::filesystem::path relative(key);
    if (key.empty() || relative.is_absolute() ||
        std::ranges::any_of(relative, [](const std::filesystem::path& part) { return part == ".."; })) {
        throw AssetError(Format("\"{0}\" is not a bundle key: a key is a path inside the bundle folders", key));
    }
    const auto downloaded = std::filesystem::path(StorageFolders::persistentDataPath()) / "_Cache" / key;
    std::error_code error;
    if (std::filesystem::is_regular_file(downloaded, error)) return Open(std::move(key), downloaded.string());
    return Open(key, Format("{0}/{1}", StorageFolders::streamingAssetsPath(), key));
}

std::shared_ptr<AssetBundle> AssetBundle::Find(std::string_view key) {
    auto* open = FindValue(OpenBundles(), key);
    return open ? open->lock() : nullptr;
}

AssetPtr AssetBundle::Resolve(std::string_view key, std::string_view name) {
    const auto bundle = Find(key);
    if (!bundle) throw AssetError(Format("the bundle \"{0}\" is not open", key));
    if (auto asset = bundle->LoadAsset(name)) return asset;
    throw AssetError(Format("no asset \"{0}\" in bundle \"{1}\"", name, key));
}

AssetBundle::AssetBundle(std::string key, std::string location, ZipArchive archive)
    : _key(std::move(key)), _location(std::move(location)), _archive(std::move(archive)) {
    const auto& entries = _archive->entries();
    _loaded.resize(entries.size());
    _isLoading.resize(entries.size());
    for (size_t index = 0; index < entries.size(); ++index) {
        const auto& entry = entries[index];
        if (entry.isFolder) continue;
        if (entry.name.find('/') != std::string::npos) {
            throw AssetError(Format("{0}: entry \"{1}\": a bundle holds no folders", _archive->label(), entry.name));
        }
        const auto name = AssetKinds::NameAndKind(entry.name).first;
        if (!_entriesByName.emplace(name, index).second) {
            throw AssetError(
                Format("{0}: entry \"{1}\": a second asset named \"{2}\"", _archive->label(), entry.name, name));
        }
    }
}

AssetBundle::~AssetBundle() {
    auto& open = OpenBundles();
    if (const auto found = open.find(_key); found != open.end() && found->second.expired()) open.erase(found);
}

std::vector<std::string> AssetBundle::AssetNames() const {
    std::vector<std::string> names;
    if (!_archive) return names;
    for (const auto& entry : _archive->entries()) {
        if (!entry.isFolder) names.push_back(AssetKinds::NameAndKind(entry.name).first);
    }
    return names;
}

bool AssetBundle::Has(std::string_view name) const {
    return _FindEntry(name).has_value();
}

std::optional<size_t> AssetBundle::_FindEntry(std::string_view name, std::string_view kind) const {
    if (!_archive) return std::nullopt;
    std::optional<size_t> entry;
    if (const auto* index = FindValue(_entriesByName, name)) {
        entry = *index;
    } else if (const auto found = _archive->Find(name); found && !_archive->entries()[*found].isFolder) {
        entry = found;
    }
    if (entry && !kind.empty() && AssetKinds::NameAndKind(_archive->entries()[*entry].name).second != kind) {
        return std::nullopt;
    }
    return entry;
}

AssetPtr AssetBundle::LoadAsset(std::string_view name) {
    const auto entry = _FindEntry(name);
    return entry ? _LoadEntry(*entry) : nullptr;
}

AssetPtr AssetBundle::LoadScene(std::string_view name) {
    const auto entry = _FindEntry(name, "scene");
    return entry ? _LoadEntry(*entry) : nullptr;
}

AssetPtr AssetBundle::_LoadEntry(size_t entry) {
    if (_loaded[entry]) return _loaded[entry];
    const std::string& fileName = _archive->entries()[entry].name;
    AssetSource source;
    std::tie(source.name, source.kind) = AssetKinds::NameAndKind(fileName);
    source.place = Format("{0}/{1}", _archive->label(), fileName);
    if (_isLoading[entry]) throw AssetError(Format("{0}: the asset refers to itself", source.place));
    try {
        source.bytes = _archive->Read(entry);
    } catch (const ArchiveError& failure) {
        throw AssetError(failure.what());
    }
    std::weak_ptr<AssetBundle> self = weak_from_this();
    source.resolve = [self](std::string_view bundle, std::string_view name) {
        const auto owner = self.lock();
        if (!owner || !owner->isOpen()) throw AssetError("the bundle has been unloaded");
        if (bundle.empty() || bundle == owner->_key) {
            if (auto asset = owner->LoadAsset(name)) return asset;
            throw AssetError(Format("no asset \"{0}\" in bundle \"{1}\"", name, owner->_key));
        }
        return Resolve(bundle, name);
    };
    _isLoading[entry] = true;
    AssetPtr asset;
    try {
        asset = AssetKinds::Load(source);
    } catch (...) {
        if (_archive) _isLoading[entry] = false;
        throw;
    }
    if (!_archive) return asset;  // unloaded meanwhile, by a loader
    _isLoading[entry] = false;
    _loaded[entry] = asset;
    return asset;
}

std::shared_ptr<AssetLoad> AssetBundle::LoadAssetAsync(std::string_view name) {
    return _LoadLater(std::string(name), "");
}

std::shared_ptr<AssetLoad> AssetBundle::LoadSceneAsync(std::string_view name) {
    return _LoadLater(std::string(name), "scene");
}

std::shared_ptr<AssetLoad> AssetBundle::_LoadLater(std::string name, std::string kind) {
    auto load = std::make_shared<AssetLoad>();
    _FinishLater(shared_from_this(), load, std::move(name), std::move(kind), Clock::frameCount());
    return load;
}

void AssetBundle::_FinishLater(std::shared_ptr<AssetBundle> self, std::shared_ptr<AssetLoad> load, std::string name,
                               std::string kind, int64_t startFrame) {
    Completions::Post([self, load, name = std::move(name), kind = std::move(kind), startFrame]() mutable {
        // One asked for before this frame's completions waits for the next frame.
        if (Clock::frameCount() == startFrame) {
            return _FinishLater(std::move(self), std::move(load), std::move(name), std::move(kind), startFrame);
        }
        try {
            const auto entry = self->_FindEntry(name, kind);
            if (entry) load->_asset = self->_LoadEntry(*entry);
            if (!load->_asset) {
                load->_error = self->isOpen() ? Format("{0}: no {1} \"{2}\"", LabelOf(self->_location),
                                                       kind.empty() ? "asset" : kind, name)
                                              : Format("{0}: the bundle was unloaded before \"{1}\" was loaded",
                                                       LabelOf(self->_location), name);
            }
        } catch (const AssetError& failure) {
            load->_error = failure.what();
        }
        load->Finish();
    });
}

void AssetBundle::Unload() {
    _archive.reset();
    _entriesByName.clear();
    _loaded.clear();
    _isLoading.clear();
    auto& open = OpenBundles();
    if (const auto found = open.find(_key); found != open.end() && found->second.lock().get() == this) {
        open.erase(found);
    }
}

}  // namespace stage
