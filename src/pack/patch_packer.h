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
    /// The private keys that sign the list (update_signer.h): one at least, kept outside the content and OUTDIR.
    std::vector<std::filesystem::path> keys;
};

struct PatchResult {
    std::vector<std::string> errors;
    std::filesystem::path pack;
    size_t files = 0;
};

/// Writes OUTDIR/res_<code>.zip, the downloaded files (below "assets/" in a package) that differ between the content
/// and the base package, each encrypted with the pack's password (its version text, a dot and its code), and adds
/// its entry to the scrambled "res_list.json" there, replacing one of the same code. The version is the content's
/// "resources/VersionTag.txt". Every entry of the list carries its pack's SHA-256 ("sha256", from the pack in OUTDIR),
/// and "res_list.json.sig" beside it signs the list's bytes with each key. Content errors, a code that is not positive
/// or not above the base's, nothing that differs, a key that cannot be read, or a base package whose "updateKey" is
/// none of the keys' are errors, and nothing is written. Throws FileError or ArchiveError when the base cannot be read
/// or the output written.
PatchResult PackPatch(const std::filesystem::path& content, const std::filesystem::path& base,
                      const std::filesystem::path& outDir, const PatchOptions& options);

}  // namespace stage::pack
