#pragma once

#include <filesystem>
#include <functional>

#include "platform/engine/game.h"

namespace stage {

/// The game in a package file: mounts it, reads its project settings, loads its first scene, and then calls the
/// client's entry, as the engine does for a game on a phone.
class PackageGame : public Game {
public:
    using Entry = std::function<void()>;

    explicit PackageGame(std::filesystem::path package, Entry entry = {})
        : _package(std::move(package)), _entry(std::move(entry)) {}

    /// Throws an AssetError naming the file and the place when the package cannot be played.
    void Begin() override;

private:
    std::filesystem::path _package;
    Entry _entry;
};

}  // namespace stage
