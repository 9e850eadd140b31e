#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/zip_archive.h"
#include "platform/assets/asset.h"
#include "platform/engine/async_operation.h"
#include "platform/util/string_map.h"

namespace stage {

/// An asynchronous load. It finishes in the completions stage of a later frame than the one that asked for it, on the
/// main thread; a stepped run finishes it before the next frame begins.
class AssetLoad : public AsyncOperation {
public:
    /// Null until done, and when the load failed.
    const AssetPtr& asset() const { return _asset; }
    /// Why it failed, naming the file and the place; empty when the asset arrived.
    const std::string& error() const { return _error; }

private:
    friend class AssetBundle;
    AssetPtr _asset;
    std::string _error;
};

/// A bundle of assets: one file, a zip archive of the files of one content folder, named by their file names. It is
/// opened from the download folder or from the package's streaming folder and keyed by its relative path ("ui/hero").
/// The bundle keeps every asset loaded from it until it is unloaded; whoever uses an asset holds it for longer. Main
/// thread only.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    /// Opens the bundle at `location`: a path on disk or a "jar:file://" location inside the package. A missing,
    /// truncated or malformed file, or a key that is open already, is an AssetError naming the file and the place.
    static std::shared_ptr<AssetBundle> Open(std::string key, std::string_view location);
    /// Opens the bundle from the download folder below the persistent folder ("_Cache/<key>") when it is there,
    /// else from the package ("assets/<key>"). A key that is absolute or holds ".." is an AssetError.
    static std::shared_ptr<AssetBundle> Open(std::string key);
    /// The open bundle of that key, or null.
    static std::shared_ptr<AssetBundle> Find(std::string_view key);
    /// What references between assets go through: the named asset of an open bundle. Throws AssetError when the
    /// bundle is not open or has no such asset.
    static AssetPtr Resolve(std::string_view key, std::string_view name);

    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;
    ~AssetBundle();

    const std::string& key() const { return _key; }
    const std::string& location() const { return _location; }
    /// False once unloaded.
    bool isOpen() const { return _archive.has_value(); }
    /// The names of its assets, in the file's order. A name is the file's name without its extensions.
    std::vector<std::string> AssetNames() const;
    bool Has(std::string_view name) const;

    /// The named asset (by name, or by file name with its extensions), loaded once. Null when the bundle holds none
    /// or is unloaded; an AssetError, naming the file and the place, when the file cannot become an asset.
    AssetPtr LoadAsset(std::string_view name);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return AssetCast<T>(LoadAsset(name));
    }
    std::shared_ptr<AssetLoad> LoadAssetAsync(std::string_view name);
    /// The scene asset of that name ("<name>.scene.json"): what the scene kind's loader made of it. Null when the
    /// bundle holds no such scene.
    AssetPtr LoadScene(std::string_view name);
    std::shared_ptr<AssetLoad> LoadSceneAsync(std::string_view name);

    /// Closes the file and lets go of every asset loaded from it. Loads still pending finish with no asset. The key
    /// may be opened again afterwards.
    void Unload();

private:
    AssetBundle(std::string key, std::string location, ZipArchive archive);

    /// The entry of the asset, or nothing; with `kind`, only an asset of that kind.
    std::optional<size_t> _FindEntry(std::string_view name, std::string_view kind = {}) const;
    AssetPtr _LoadEntry(size_t entry);
    std::shared_ptr<AssetLoad> _LoadLater(std::string name, std::string kind);
    static void _FinishLater(std::shared_ptr<AssetBundle> self, std::shared_ptr<AssetLoad> load, std::string name,
                             std::string kind, int64_t startFrame);

    std::string _key, _location;
    std::optional<ZipArchive> _archive;
    StringMap<size_t> _entriesByName;
    std::vector<AssetPtr> _loaded;  // by entry
    std::vector<bool> _isLoading;   // by entry: catches assets that refer to themselves
};

}  // namespace stage
