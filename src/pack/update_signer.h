#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stage::pack {

/// Writes a new Ed25519 key pair for signing updates: the private key in PEM at `privateFile`, readable by its owner
/// only, and its public key (the "updateKey" of project.json) in `privateFile` + ".pub"; returns the public key.
/// Refuses to replace an existing key. Throws Error.
std::string MakeUpdateKey(const std::filesystem::path& privateFile);

/// The private keys that sign an update, read from their files; each error names the file. A key kept in a folder
/// that is published or packed (`forbidden`) is an error: it would travel with what it signs.
struct UpdateKeys {
    std::vector<std::string> privatePems, publicKeys;
    std::vector<std::string> errors;
};
UpdateKeys ReadUpdateKeys(const std::vector<std::filesystem::path>& files,
                          const std::vector<std::filesystem::path>& forbidden);

/// The signature file of a list: one line per key.
std::string SignList(std::string_view list, const std::vector<std::string>& privatePems);

}  // namespace stage::pack
