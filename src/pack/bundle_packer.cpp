/*
 * Groups the files below bundles/ by folder, zips each accepted folder into one package entry and
 * notes its assets in the ContentIndex that the later steps read. PackBundles has to run first,
 * because CheckJsonAssets looks up names, kinds and bytes in that index. CheckJsonAssets then
 * walks the JSON for references, loads the assets whose kind is not plain "json", and returns
 * which bundle refers to which. DependencyTable turns that result into an order for opening
 * bundles. Problems in the content are gathered in ContentErrors, and the work goes on with the
 * next file.
 */
#include "pack/bundle_packer.h"

#include <fmt/format.h>

#include <functional>

#include "pack/content_checker.h"
#include "platform/archive/zip_archive.h"
#include "platform/assets/asset.h"

namespace stage::pack {
namespace {

// PackBundles cuts this many characters off a path without looking at them, so the paths handed to
// it must begin with this folder.
constexpr std::string_view BUNDLES = "bundles/";

// Names that the streaming folder uses for itself.
bool IsReservedKey(std::string_view key) {
    return key == "BinFile" || key.starts_with("BinFile/") || key == "abd.json";
}

// "~" and "/" escaped as a JSON pointer's reference tokens need.
std::string PointerToken(std::string_view name) {
    // A single pass over the original letters keeps the "~" of an escape from being escaped again:
    // "a/b~c" becomes "a~1b~0c".
    std::string token;
    for (const char letter : name) {
        if (letter == '~') {
            token += "~0";
        } else if (letter == '/') {
            token += "~1";
        } else {
            token += letter;
        }
    }
    return token;
}

struct Reference {
    std::string pointer, bundle, asset;
};

// The JSON pointer grows with the recursion, so a reference in the second item of a root member
// "icons" is recorded at "/icons/1".
void FindReferences(const Json& json, const std::string& pointer, std::vector<Reference>& references) {
    if (json.IsArray()) {
        const auto& items = json.AsArray();
        for (size_t index = 0; index < items.size(); ++index) {
            FindReferences(items[index], fmt::format("{}/{}", pointer, index), references);
        }
    } else if (json.IsObject()) {
        const Json* bundle = json.Find("bundle");
        const Json* asset = json.Find("asset");
        if (bundle && asset && bundle->IsString() && asset->IsString()) {
            references.push_back({pointer.empty() ? "/" : pointer, bundle->AsString(), asset->AsString()});
        }
        // The members of a reference object are walked as well, so a reference nested inside
        // another one is found too.
        for (const auto& [name, value] : json.AsObject()) {
            FindReferences(value, fmt::format("{}/{}", pointer, PointerToken(name)), references);
        }
    }
}

// Empty when the asset exists, else why not.
std::string MissingAsset(const ContentIndex& index, std::string_view ownBundle, std::string_view bundle,
                         std::string_view asset) {
    // An empty bundle means the referring file's own bundle. Built-in resources are therefore
    // searched only when the referring file is itself a resource, whose own bundle is empty.
    if (bundle.empty() && ownBundle.empty()) {
        return index.resources.contains(asset) ? "" : fmt::format("no built-in resource \"{}\"", asset);
    }
    const std::string_view key = bundle.empty() ? ownBundle : bundle;
    const auto found = index.bundles.find(key);
    if (found == index.bundles.end()) return fmt::format("there is no bundle \"{}\"", key);
    return found->second.contains(asset) ? "" : fmt::format("no asset \"{}\" in bundle \"{}\"", asset, key);
}

}  // namespace

void PackBundles(const std::filesystem::path& content, const std::vector<std::string>& files, ContentIndex& index,
                 Entries& entries, ContentErrors& errors, const MadeFiles& made) {
    std::map<std::string, std::vector<std::string>> filesByKey;
    for (const auto& file : files) {
        const std::string_view path = std::string_view(file).substr(BUNDLES.size());
        // The key is the whole folder path, not its first part: "UI/Main/a.png" is the file
        // "a.png" of the bundle "UI/Main".
        const size_t slash = path.find_last_of('/');
        if (slash == std::string_view::npos) {
            errors.Add(file, "a bundle is a folder below bundles/: this file lies in none");
            continue;
        }
        filesByKey[std::string(path.substr(0, slash))].push_back(file);
    }
    for (const auto& [key, bundleFiles] : filesByKey) {
        const std::string folder = fmt::format("{}{}", BUNDLES, key);
        if (IsReservedKey(key)) {
            errors.Add(folder, fmt::format("the bundle key \"{}\" is reserved for the package's own files", key));
            continue;
        }
        // The first key at or after "<key>/" is inside the folder when any is.
        const auto next = filesByKey.lower_bound(key + "/");
        // With the keys "UI" and "UI/Main", the entry "assets/UI" would have to be both a file and
        // a folder. Looking from "UI/" on, rather than at the next key, matters because a key such
        // as "UI-old" sorts between the two.
        if (next != filesByKey.end() && next->first.starts_with(key + "/")) {
            errors.Add(folder,
                       fmt::format("the bundle key \"{}\" is also a folder of the bundle \"{}\"", key, next->first));
            continue;
        }
        auto& names = index.bundles[key];
        ZipWriter writer;
        for (const auto& file : bundleFiles) {
            const std::string fileName = file.substr(folder.size() + 1);
            const auto name = AssetKinds::NameAndKind(fileName).first;
            // The name is taken before the bytes are read, so a file that cannot be read still
            // counts as an asset of the bundle, though it gets no kind. Of two files with the same
            // name the first is packed.
            if (!names.insert(name).second) {
                errors.Add(file, fmt::format("a second asset named \"{}\" in bundle \"{}\"", name, key));
                continue;
            }
            const auto madeFile = made.find(file);
            const bool isMade = madeFile != made.end();
            auto bytes = isMade ? std::optional(madeFile->second) : ReadContent(content, file, errors);
            if (!bytes) continue;
            index.kinds[key][name] = AssetKinds::NameAndKind(fileName).second;
            if (fileName.ends_with(".json") && isMade) {
                index.madeJsonFiles.push_back({file, key, *bytes});
            } else if (fileName.ends_with(".json")) {
                index.jsonFiles.push_back({file, key, *bytes});
            } else if (!fileName.ends_with(".json")) {
                // Unlike the JSON files, these are kept by their bare file name; LoadForCheck puts
                // "bundles/<key>/" back in front.
                index.otherFiles.push_back({fileName, key, *bytes});
            }
            // This moves the bytes away, so it has to come after the copies for the index.
            writer.Add(fileName, std::move(*bytes));
        }
        entries[fmt::format("assets/{}", key)] = writer.Finish();
    }
}

// The assets that the checks loaded, by file, so that each is loaded once a pack.
using LoadedAssets = std::map<std::string, AssetPtr, std::less<>>;

// Loads a JSON asset as the client would, so that its kind's loader checks it. What it refers to is loaded the
// same way (an animator's clips, a template's animator, a picture, a font), so that the kind of each reference is
// checked; an asset of a kind that no loader reads stands in as a plain asset.
AssetPtr LoadForCheck(const ContentIndex& index, const JsonFile& json, int depth, LoadedAssets& loaded) {
    AssetSource source;
    std::tie(source.name, source.kind) = AssetKinds::NameAndKind(json.file);
    source.place = json.file;
    source.bytes = json.bytes;
    source.resolve = [&index, &json, depth, &loaded](std::string_view bundle, std::string_view name) -> AssetPtr {
        // CheckJsonAssets catches an AssetError that reaches it and reports its text as a content
        // error.
        if (const auto missing = MissingAsset(index, json.bundle, bundle, name); !missing.empty()) {
            throw AssetError(missing);
        }
        const std::string_view key = bundle.empty() ? std::string_view(json.bundle) : bundle;
        // The limit ends reference loops: when two JSON assets name each other, the nested loads
        // stop here and the next target is answered with a plain asset.
        if (depth < 8) {
            for (const JsonFile& other : index.jsonFiles) {
                if (other.bundle != key || AssetKinds::NameAndKind(other.file).first != name) continue;
                if (AssetKinds::NameAndKind(other.file).second == "json") break;
                return LoadForCheck(index, other, depth + 1, loaded);
            }
        }
        for (const JsonFile& other : index.otherFiles) {
            const auto [otherName, kind] = AssetKinds::NameAndKind(other.file);
            if (other.bundle != key || otherName != name || !AssetKinds::IsKnown(kind)) continue;
            const std::string place = fmt::format("bundles/{}/{}", other.bundle, other.file);
            if (const auto found = loaded.find(place); found != loaded.end()) return found->second;
            AssetSource file{.name = otherName, .kind = kind, .place = place, .bytes = other.bytes};
            // Files of this sort are shared through `loaded`; a JSON asset is loaded again for
            // each reference that resolves to it.
            return loaded[place] = AssetKinds::Load(file);
        }
        return std::make_shared<Asset>();
    };
    return AssetKinds::Load(source);
}

References CheckJsonAssets(const ContentIndex& index, ContentErrors& errors) {
    References references;
    LoadedAssets loaded;
    for (const auto& json : index.jsonFiles) {
        const auto parsed = ParseContentJson(json.bytes, json.file, errors);
        if (!parsed) continue;
        std::vector<Reference> found;
        FindReferences(*parsed, "", found);
        for (const auto& reference : found) {
            if (const auto missing = MissingAsset(index, json.bundle, reference.bundle, reference.asset);
                !missing.empty()) {
                errors.Add(fmt::format("{}: {}{}: {}", json.file, reference.pointer,
                                       NodeOfPointer(*parsed, reference.pointer), missing));
            } else if (!json.bundle.empty() && !reference.bundle.empty() && reference.bundle != json.bundle) {
                // A dependency is noted only for a reference that was found and that leaves its
                // bundle. Resources have no bundle key, so theirs are checked but not noted.
                references[json.bundle].insert(reference.bundle);
            }
        }

        if (AssetKinds::NameAndKind(json.file).second == "json") continue;  // a text asset: nothing more to check
        try {
            LoadForCheck(index, json, 0, loaded);
        } catch (const AssetError& failure) {
            errors.Add(failure.what());
        }
    }
    return references;
}

std::string DependencyTable(const ContentIndex& index, const References& references) {
    Json::Members table;
    for (const auto& [key, names] : index.bundles) {
        Json::Array needed;
        // Starting with the bundle itself keeps it out of its own list when references run in a
        // circle.
        std::set<std::string> seen{key};
        // Depth first, so that whatever a bundle needs is listed before it.
        const std::function<void(const std::string&)> visit = [&](const std::string& bundle) {
            const auto found = references.find(bundle);
            if (found == references.end()) return;
            for (const auto& next : found->second) {
                if (!seen.insert(next).second) continue;
                visit(next);
                // Added after its own needs: if A refers to B and B to C, the list of A is C, B.
                needed.emplace_back(next);
            }
        };
        visit(key);
        table.emplace_back(key, std::move(needed));
    }
    return Json(std::move(table)).Dump();
}

}  // namespace stage::pack
