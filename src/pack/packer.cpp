/*
 * Turns a content folder into the named entries of a package and writes them as one zip.
 * PackContent runs its stages in a fixed order over shared state: they add entries and errors, and
 * the resource and text stages also fill the ContentIndex that the reference checks at the end
 * read. Content errors are collected instead of thrown, so one run can report problems in several
 * files. PackPackage writes only when that list is empty, while WritePackage writes whatever
 * entries it is given.
 */
#include "pack/packer.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "pack/atlas_packer.h"
#include "pack/bundle_packer.h"
#include "pack/content.h"
#include "pack/content_checker.h"
#include "pack/text_packer.h"
#include "platform/archive/zip_archive.h"
#include "platform/assets/package.h"
#include "platform/util/json.h"
#include "platform/util/scramble.h"

namespace stage::pack {
namespace {

namespace fs = std::filesystem;

// Built-in resources that the client reads through the keyless transform.
bool IsScrambledResource(std::string_view path) {
    return path == "VersionTag" || path == "Internal/g";
}

// One dotted part is enough: "resources/.cache/a.png" is hidden just as "resources/.a.png" is.
bool IsHidden(const fs::path& relative) {
    return std::ranges::any_of(relative, [](const fs::path& part) { return part.string().starts_with('.'); });
}

// Every regular file below `folder`, as paths relative to the content folder, in order.
std::vector<std::string> FilesBelow(const fs::path& content, std::string_view folder, ContentErrors& errors) {
    std::vector<std::string> files;
    const fs::path root = content / folder;
    std::error_code error;
    // A folder that does not exist gives an empty list and no error.
    if (!fs::is_directory(root, error)) return files;
    for (auto walk = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, error);
         !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        // The path keeps the folder as its first part, as in "resources/ui/a.png", which is the
        // form that entry names and error messages use.
        const fs::path relative = walk->path().lexically_relative(content);
        if (IsHidden(relative)) {
            // Saves walking a hidden folder whose files would each be skipped by the same test.
            if (walk->is_directory()) walk.disable_recursion_pending();
            continue;
        }
        if (walk->is_regular_file()) {
            files.push_back(relative.generic_string());
        } else if (!walk->is_directory()) {
            errors.Add(relative.generic_string(), "neither a file nor a folder");
        }
    }
    // A failed step ends the walk. The files found before it are still returned, together with
    // this error.
    if (error) errors.Add(std::string(folder), fmt::format("cannot be read: {}", error.message()));
    // File systems list folders in different orders. Sorting makes the result repeatable and
    // settles which of two files with one name counts as the earlier.
    std::ranges::sort(files);
    return files;
}

void PackProject(const fs::path& content, PackedContent& packed, ContentErrors& errors) {
    const auto bytes = ReadContent(content, "project.json", errors);
    if (!bytes) return;
    // The parsed value serves only as a check, and the entry keeps the author's bytes. A syntax
    // error is already recorded by ParseContentJson, so this test adds an error only for valid
    // JSON of another type.
    if (const auto json = ParseContentJson(*bytes, "project.json", errors); json && !json->IsObject()) {
        errors.Add("project.json", "expected an object");
    }
    packed.entries["project.json"] = *bytes;
}

void PackResources(const fs::path& content, ContentIndex& index, PackedContent& packed, ContentErrors& errors) {
    // Maps each resource path to the file that claimed it first. A later file with the same path
    // is reported and not packed.
    std::map<std::string, std::string> byPath;
    for (const auto& file : FilesBelow(content, "resources", errors)) {
        const std::string relative = file.substr(std::string_view("resources/").size());
        const std::string path = Resources::PathOf(relative);
        if (const auto [earlier, isNew] = byPath.emplace(path, file); !isNew) {
            errors.Add(file, fmt::format("the built-in resource \"{}\" is also {}", path, earlier->second));
            continue;
        }
        auto bytes = ReadContent(content, file, errors);
        if (!bytes) continue;
        index.resources.insert(path);
        // Takes a copy of the plain bytes, so it must come before the move into the entries below.
        if (file.ends_with(".json")) index.jsonFiles.push_back({file, "", *bytes});
        // Parsed only for the errors it may add; the value itself is dropped.
        if (path == "VersionTag") ParseContentJson(*bytes, file, errors);
        // The entry is named by the file, extension included, while the choice to scramble goes by
        // the resource path.
        packed.entries[file] = IsScrambledResource(path) ? Scramble(std::move(*bytes)) : std::move(*bytes);
    }
}

}  // namespace

void ContentErrors::Add(std::string_view file, std::string_view message) {
    Add(fmt::format("{}: {}", file, message));
}

// A line that is already listed is dropped, so two checks that meet the same problem report it
// once.
void ContentErrors::Add(std::string line) {
    if (std::ranges::find(lines, line) == lines.end()) lines.push_back(std::move(line));
}

// Only a FileError becomes a content error; an exception of another type passes through to the
// caller.
std::optional<Bytes> ReadContent(const fs::path& content, std::string_view file, ContentErrors& errors) {
    try {
        return ReadFile(content / file);
    } catch (const FileError& failure) {
        errors.Add(file, failure.what());
        return std::nullopt;
    }
}

std::optional<Json> ParseContentJson(std::string_view bytes, std::string_view file, ContentErrors& errors) {
    try {
        return Json::Parse(bytes);
    } catch (const JsonError& failure) {
        errors.Add(file, failure.what());
        return std::nullopt;
    }
}

PackedContent PackContent(const fs::path& content) {
    PackedContent packed;
    ContentErrors errors;
    std::error_code error;
    if (!fs::is_directory(content, error)) {
        packed.errors.push_back(fmt::format("{}: there is no such content folder", content.string()));
        return packed;
    }
    // Only the top level is compared. Without this check a misspelt folder such as "bundle" would
    // be left out of the package in silence.
    for (const auto& entry : fs::directory_iterator(content, error)) {
        const std::string name = entry.path().filename().string();
        static const std::set<std::string, std::less<>> KNOWN = {"project.json", "resources", "text", "bundles"};
        if (!name.starts_with('.') && !KNOWN.contains(name)) {
            errors.Add(name,
                       "is not part of a package: the content folder holds project.json, resources/, text/ "
                       "and bundles/");
        }
    }
    ContentIndex index;
    PackProject(content, packed, errors);
    PackResources(content, index, packed, errors);
    PackTexts(content, FilesBelow(content, "text", errors), index, packed.entries, errors);
    // Must follow PackTexts: it adds a script only where no entry has that name yet, which lets
    // the content's own copy stay.
    PackBindingScripts(packed.entries);
    auto bundleFiles = FilesBelow(content, "bundles", errors);
    const MadeFiles made = MakePictures(content, bundleFiles, errors);
    PackBundles(content, bundleFiles, index, packed.entries, errors, made);
    const References references = CheckJsonAssets(index, errors);
    // Name errors are gathered apart because they end up in two lists, the full one and
    // nameErrors.
    ContentErrors names;
    CheckContentReferences(index, packed.entries, names);
    // Add receives a copy of the line, so the originals can still be moved into nameErrors
    // afterwards.
    for (const std::string& line : names.lines) errors.Add(line);
    packed.nameErrors = std::move(names.lines);
    packed.entries["assets/abd.json"] = Scramble(DependencyTable(index, references));
    packed.errors = std::move(errors.lines);
    return packed;
}

std::vector<std::string> PackPackage(const fs::path& content, const fs::path& out) {
    PackedContent packed = PackContent(content);
    // An empty list returned from here means that the package was written.
    if (!packed.errors.empty()) return packed.errors;
    WritePackage(std::move(packed), out);
    return {};
}

void WritePackage(PackedContent packed, const fs::path& out) {
    ZipWriter writer;
    for (auto& [name, bytes] : packed.entries) {
        // A bundle is read whole and is compressed already.
        const bool isBundle =
            name.starts_with("assets/") && !name.starts_with("assets/BinFile/") && name != "assets/abd.json";
        // "assets/BinFile/x.bytes", "assets/abd.json" and "project.json" are compressed, while any
        // other name below "assets/" is stored as it is. The map yields names in sorted order, so
        // equal content gives the same order of entries.
        writer.Add(name, std::move(bytes), {.compress = !isBundle});
    }
    // The archive is complete in memory before the target file is touched.
    ReplaceFile(out, writer.Finish());
}

}  // namespace stage::pack
