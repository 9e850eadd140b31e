/*
 * Makes an update pack from the downloaded files that differ from a base package, and records it
 * in a signed list. PackPatch checks the keys, the base, the content and the resource code before
 * it creates the output folder, and such errors return early with nothing written. The order of
 * the writes matters: the pack comes first because its digest is read back from disk, then the
 * signature, and the list last.
 */
#include "pack/patch_packer.h"

#include "core/update/res_update_state.h"
#include "pack/packer.h"
#include "pack/update_signer.h"
#include "platform/archive/zip_archive.h"
#include "platform/crypto/signature.h"
#include "platform/util/format.h"
#include "platform/util/json.h"
#include "platform/util/scramble.h"

namespace stage::pack {
namespace {

namespace fs = std::filesystem;
// Only entries below this prefix go into a pack, and the prefix is cut from their names:
// "assets/abd.json" becomes "abd.json".
constexpr std::string_view DOWNLOADED = "assets/";

// A missing file counts as an empty list, so the first pack in a folder starts a new one. A file
// that holds something other than an array throws.
Json::Array ReadList(const fs::path& path) {
    if (!fs::exists(path)) return {};
    const Json json = Json::Parse(Unscramble(ReadFile(path)));
    if (!json.IsArray()) json.ThrowExpected("the array of res_list.json");
    return json.AsArray();
}

// The clients that have the base package check the update with its "updateKey": it must be one of the keys.
void CheckBaseKey(const ZipArchive& base, const fs::path& basePath, const std::vector<std::string>& publicKeys,
                  std::vector<std::string>& errors) {
    // Stays empty when project.json is missing, is not an object or has no string "updateKey";
    // those cases share one error below.
    std::string key;
    if (const auto index = base.Find("project.json")) {
        const Json project = Json::Parse(base.Read(*index));
        if (const Json* found = project.IsObject() ? project.Find("updateKey") : nullptr; found && found->IsString()) {
            key = found->AsString();
        }
    }
    if (key.empty()) {
        errors.push_back(
            Format("{0} has no updateKey in its project.json: its players install no update", basePath.string()));
    } else if (std::ranges::find(publicKeys, key) == publicKeys.end()) {
        errors.push_back(Format("{0} checks updates with the updateKey {1}, which none of the --key files has",
                                basePath.string(), key));
    }
}

}  // namespace

PatchResult PackPatch(const fs::path& content, const fs::path& base, const fs::path& outDir,
                      const PatchOptions& options) {
    PatchResult result;
    // The content folder gets packed and the output folder gets published, so a key file in either
    // one is an error.
    const UpdateKeys keys = ReadUpdateKeys(options.keys, {content, outDir});
    result.errors = keys.errors;
    const ZipArchive baseArchive = ZipArchive::OpenFile(base);
    // Skipped when a key had an error, since the list of public keys would then be incomplete and
    // the base could be blamed for it.
    if (keys.errors.empty()) CheckBaseKey(baseArchive, base, keys.publicKeys, result.errors);
    if (!result.errors.empty()) return result;
    PackedContent packed = PackContent(content);
    if (!packed.errors.empty()) {
        result.errors = std::move(packed.errors);
        return result;
    }
    ResVersionInfo tag;
    try {
        // Read from the content folder, because the packed entry may already be scrambled.
        tag = ResVersionInfo::Parse(ReadFile(content / "resources" / "VersionTag.txt"));
    } catch (const Error& failure) {
        result.errors.push_back(Format("resources/VersionTag.txt: {0}", failure.what()));
        return result;
    }
    // Both tests run, so a code of 0 against a packaged code of 5 gives two errors.
    if (options.resCode <= 0) result.errors.push_back(Format("--res-code {0} is not above 0", options.resCode));
    if (options.resCode <= tag.resVersion) {
        result.errors.push_back(
            Format("--res-code {0} is not above the packaged resource code {1}", options.resCode, tag.resVersion));
    }
    if (!result.errors.empty()) return result;

    // Code 12 with both debug and force gives "res_12.zip" and the flag 2 | 4 = 6.
    const ResListInfo info{tag.version, options.resCode, Format("res_{0}.zip", options.resCode),
                           (options.debug ? 2 : 0) | (options.force ? 4 : 0), 0};
    ZipWriter writer;
    // The password is derived from `info`, so the version and the code must be final by now.
    const ZipWriter::Options encrypted{.encryption = ZipEncryption::Aes256, .password = GetPackPassword(info)};
    for (auto& [name, bytes] : packed.entries) {
        if (!name.starts_with(DOWNLOADED)) continue;
        // A file that the base lacks counts as different. A file that only the base has is never
        // visited, so the pack says nothing about it.
        if (const auto index = baseArchive.Find(name); index && baseArchive.Read(*index) == bytes) continue;
        // Moves the bytes out, after which the entries of `packed` are of no further use.
        writer.Add(name.substr(DOWNLOADED.size()), std::move(bytes), encrypted);
        ++result.files;
    }
    if (result.files == 0) {
        result.errors.push_back(Format("no downloaded file of {0} differs from {1}", content.string(), base.string()));
        return result;
    }
    const Bytes zip = writer.Finish();
    // The first change on disk; each error return lies above this line.
    fs::create_directories(outDir);
    result.pack = outDir / info.resName;
    ReplaceFile(result.pack, zip);

    const fs::path listPath = outDir / "res_list.json";
    Json::Array list = ReadList(listPath);
    // Drops the entry of the same code, so that packing it again replaces the entry instead of
    // listing it twice. Entries without an integer code stay.
    std::erase_if(list, [&](const Json& entry) {
        const Json* code = entry.Find("resCode");
        return code && code->IsInteger() && code->AsInt() == info.resCode;
    });
    Json entry;
    entry.Set("version", info.version);
    entry.Set("resCode", info.resCode);
    entry.Set("resName", info.resName);
    entry.Set("resFlag", info.resFlag);
    entry.Set("fileSize", static_cast<int64_t>(zip.size()));
    list.push_back(std::move(entry));
    // Every pack's digest from the pack itself, so that the list signs what OUTDIR serves.
    for (Json& listed : list) {
        const Json* name = listed.Find("resName");
        // Only the last part of the listed name is used: "old/res_3.zip" is looked up as
        // "res_3.zip" directly in the output folder.
        const fs::path pack = name && name->IsString() ? outDir / fs::path(name->AsString()).filename() : fs::path();
        if (!pack.empty() && fs::is_regular_file(pack)) {
            listed.Set("sha256", Sha256Hex(ReadFile(pack)));
        } else if (!listed.Find("sha256")) {
            // An entry whose pack is gone may keep the digest it already has. With neither a pack
            // nor a digest there is nothing to sign for it, and the run stops before the signature
            // or the list is replaced.
            throw FileError(Format("{0}: names {1}, which is not in {2}", listPath.string(),
                                   name && name->IsString() ? name->AsString() : "no pack", outDir.string()));
        }
    }
    // The signature covers these scrambled bytes exactly as the file holds them, so they are made
    // once and used for both writes.
    const Bytes listBytes = Scramble(Json(std::move(list)).Dump());
    // The signature first: a kill between the two leaves a list that no client takes, never an unsigned one taken.
    ReplaceFile(outDir / RES_LIST_SIGNATURE, SignList(listBytes, keys.privatePems));
    ReplaceFile(listPath, listBytes);
    return result;
}

}  // namespace stage::pack
