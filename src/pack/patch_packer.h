#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stage::pack {

struct PatchOptions {
    int resCode = 0;
    /// The pack demands a new application package.
    bool force = false;
    /// The pack is for debug builds only.
    bool debug = false;
};

struct PatchResult {
    std::vector<std::string> errors;
    std::filesystem::path pack;
    size_t files = 0;
};

/// Writes OUTDIR/res_<code>.zip, the downloaded files (below "assets/" in a package) that differ between the content
/// and the base package, each encrypted with the pack's password (its version text, a dot and its code), and adds
/// its entry to the scrambled "res_list.json" there, replacing one of the same code. The version is the content's
/// "resources/VersionTag.txt". Content errors, a code that is not positive or not above the base's, or nothing that
/// differs are errors, and nothing is written. Throws FileError or ArchiveError when the base cannot be read or the
/// output written.
PatchResult PackPatch(const std::filesystem::path& content, const std::filesystem::path& base,
                      const std::filesystem::path& outDir, const PatchOptions& options);

}  // namespace stage::pack
