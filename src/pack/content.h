#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/table_checker.h"
#include "platform/util/file.h"
#include "platform/util/json.h"

namespace stage::pack {

/// The content errors of one pack, in the order found; a line reported twice is kept once.
struct ContentErrors {
    std::vector<std::string> lines;

    /// "<file>: <message>"; `file` is relative to the content folder.
    void Add(std::string_view file, std::string_view message);
    void Add(std::string line);
};

/// A JSON file of the content, kept for the checks that need all of it.
struct JsonFile {
    std::string file;
    /// Its bundle's key; empty for a built-in resource.
    std::string bundle;
    Bytes bytes;
};

/// What every check may refer to.
struct ContentIndex {
    /// Built-in resources by path without extensions.
    std::set<std::string, std::less<>> resources;
    /// Each bundle's key with the names of its assets.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> bundles;
    std::vector<JsonFile> jsonFiles;
    /// The bundles' other files (pictures, fonts, sounds, meshes), loaded by their kind's loader when a JSON asset
    /// refers to one, so that a field sees the kind of asset that it names.
    std::vector<JsonFile> otherFiles;
    /// The JSON assets that the packer made (the atlases of atlas folders).
    std::vector<JsonFile> madeJsonFiles;
    /// Each bundle's assets by name, with their kind ("template", "atlas", "wav", ...).
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> kinds;
    /// The tables' rows by table name ("UI"), with the file they came from.
    struct Table {
        std::string file;
        std::vector<TableSourceRow> rows;
    };
    std::map<std::string, Table, std::less<>> tables;
    /// The files below text/Setting/ by their path there ("Lang/cfg"), with the file they came from.
    struct Setting {
        std::string file;
        std::string text;
    };
    std::map<std::string, Setting, std::less<>> settings;
};

/// The package's entries, by name.
using Entries = std::map<std::string, Bytes>;

std::optional<Bytes> ReadContent(const std::filesystem::path& content, std::string_view file, ContentErrors& errors);
std::optional<Json> ParseContentJson(std::string_view bytes, std::string_view file, ContentErrors& errors);

}  // namespace stage::pack
