/*
 * Finds a package entry by the hash of its logical path and returns its text unscrambled.
 */
#include "shell/services/text_bytes.h"

#include "platform/assets/package.h"
#include "platform/util/md5.h"
#include "platform/util/scramble.h"

namespace stage {

std::optional<std::string> LoadTextBytes(std::string_view astPath, std::string_view astName) {
    // No slash without a path: "cfg" alone stays "cfg", while "Setting/Lang" and "cfg" give
    // "Setting/Lang/cfg". One character more would change the hash.
    std::string logical = astPath.empty() ? std::string(astName) : std::string(astPath) + "/" + std::string(astName);
    const std::string entry = "assets/BinFile/" + Md5Hex(logical) + ".bytes";
    if (!Package::isMounted() || !Package::Has(entry)) return std::nullopt;
    return Unscramble(Package::Read(entry));
}

}  // namespace stage
