/*
 * Creates, reads and applies the keys that sign updates. MakeUpdateKey throws on trouble, while
 * ReadUpdateKeys records an error per file and goes on with the next. The private keys it collects
 * are what SignList takes to sign a list.
 */
#include "pack/update_signer.h"

#include "platform/crypto/signature.h"
#include "platform/util/file.h"
#include "platform/util/format.h"

namespace stage::pack {
namespace {

namespace fs = std::filesystem;

// Compares whole path parts after links are resolved, so "/out2/key" is not inside "/out", while
// the folder itself counts as inside.
bool IsInside(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const fs::path inner = fs::weakly_canonical(file, error), outer = fs::weakly_canonical(folder, error);
    const auto [end, rest] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

}  // namespace

std::string MakeUpdateKey(const fs::path& privateFile) {
    const fs::path publicFile = fs::path(privateFile) += ".pub";
    // Both names are tested before either file is written, so a leftover public file also stops
    // the run.
    for (const fs::path& file : {privateFile, publicFile}) {
        // The status of the link itself is asked for, so a link that points nowhere counts as
        // existing too.
        if (fs::exists(fs::symlink_status(file))) {
            throw Error(Format("{0} exists: a key is never replaced, remove it first", file.string()));
        }
    }
    const SigningKey key = MakeSigningKey();
    WriteFile(privateFile, key.privatePem, FileAccess::OwnerOnly);
    WriteFile(publicFile, key.publicKey + "\n");
    return key.publicKey;
}

UpdateKeys ReadUpdateKeys(const std::vector<fs::path>& files, const std::vector<fs::path>& forbidden) {
    UpdateKeys keys;
    if (files.empty()) keys.errors.push_back("no --key: an update is signed, or no client installs it");
    for (const fs::path& file : files) {
        // Tested before the file is read, so a key in a forbidden folder is never loaded.
        if (const auto folder = std::ranges::find_if(forbidden, [&](const fs::path& at) { return IsInside(file, at); });
            folder != forbidden.end()) {
            keys.errors.push_back(Format("{0}: a private key must not be kept in {1}, which is packed or published",
                                         file.string(), folder->string()));
            continue;
        }
        try {
            std::string pem = ReadFile(file);
            // May throw, so it comes before the PEM is stored: a bad key then adds to neither
            // list, and both keep the same length and order.
            keys.publicKeys.push_back(PublicKeyOf(pem));
            keys.privatePems.push_back(std::move(pem));
        } catch (const Error& failure) {
            keys.errors.push_back(Format("{0}: {1}", file.string(), failure.what()));
        }
    }
    return keys;
}

std::string SignList(std::string_view list, const std::vector<std::string>& privatePems) {
    std::string signatures;
    for (const std::string& pem : privatePems) signatures += Sign(pem, list) + "\n";
    return signatures;
}

}  // namespace stage::pack
