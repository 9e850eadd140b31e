#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/util/error.h"
#include "platform/util/file.h"

namespace stage {

/// Something loaded from the package or a bundle: a picture, a sound, a template, a scene, a text. Assets are shared:
/// whatever draws, plays or clones one holds it, so it outlives the bundle that it came from. Main thread only.
class Asset {
public:
    virtual ~Asset() = default;

    /// The file's name without its extensions: "Hero" for "ui/Hero.template.json".
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

using AssetPtr = std::shared_ptr<Asset>;

/// The asset as a T, or null when it is none.
template <class T>
std::shared_ptr<T> AssetCast(const AssetPtr& asset) {
    return std::dynamic_pointer_cast<T>(asset);
}

/// A file that cannot become an asset. The message names the file and the place in it.
class AssetError : public Error {
public:
    using Error::Error;
};

/// What a loader is given: one file's bytes, and a way to reach the assets that it refers to.
struct AssetSource {
    /// The asset's name, as Asset::name gives it.
    std::string name;
    /// The kind, from the file name: "template" for "Hero.template.json", "png" for "Hero.png".
    std::string kind;
    /// Where the bytes were found, for error messages: "bundles/ui/Hero.template.json" or a path inside a package.
    std::string place;
    Bytes bytes;
    /// Loads an asset that this one refers to, by bundle key and asset name; an empty key means this file's own
    /// bundle. Throws AssetError when there is none. The packer gives one that loads the referred asset to check it.
    std::function<AssetPtr(std::string_view bundle, std::string_view name)> resolve;
};

/// How each kind of file becomes an asset. Asset types register their loader from their own .cpp file.
class AssetKinds {
public:
    using Loader = std::function<AssetPtr(const AssetSource&)>;

    /// `kind` as AssetSource::kind gives it. A second loader for a kind replaces the first.
    static void Register(std::string kind, Loader loader);
    static bool IsKnown(std::string_view kind);
    /// Runs the kind's loader and names the asset. Throws AssetError, naming source.place, for an unknown kind or a
    /// file that the loader refuses; an error that does not start with the place gets it in front.
    static AssetPtr Load(const AssetSource& source);

    /// Splits a file name into its asset name and kind: "a/Hero.template.json" gives ("Hero", "template"),
    /// "a/b.png" gives ("b", "png"), a name without extension gives an empty kind.
    static std::pair<std::string, std::string> NameAndKind(std::string_view fileName);
};

/// Registers a loader while the program starts: `static const AssetKindRegistration png("png", LoadPicture);`
struct AssetKindRegistration {
    AssetKindRegistration(std::string kind, AssetKinds::Loader loader) {
        AssetKinds::Register(std::move(kind), std::move(loader));
    }
};

}  // namespace stage
