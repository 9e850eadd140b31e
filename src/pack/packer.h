#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/util/file.h"

namespace stage::pack {

/// What a package holds, by entry name, before it is written.
struct PackedContent {
    std::map<std::string, Bytes> entries;
    /// Every content error, each naming the file (relative to the content folder) and the place.
    std::vector<std::string> errors;
    /// Those of `errors` that are names which the client would not find (a template, a layer, a sprite, a text...):
    /// the content is whole, but would fail in players' hands.
    std::vector<std::string> nameErrors;
};

/// Reads and checks a content folder and makes every entry of its package (the layout is in docs/content.md).
/// Files and folders whose names start with "." are left out.
PackedContent PackContent(const std::filesystem::path& content);

/// Packs the content folder into the package `out`. Returns the content errors; with any, nothing is written. The
/// package is written whole or not at all, and the same content gives the same bytes. Throws FileError or
/// ArchiveError when the package cannot be written.
std::vector<std::string> PackPackage(const std::filesystem::path& content, const std::filesystem::path& out);

/// Writes the entries as the package `out`, whatever errors they came with: what PackPackage writes when there are
/// none. Throws FileError or ArchiveError when the package cannot be written.
void WritePackage(PackedContent packed, const std::filesystem::path& out);

}  // namespace stage::pack
