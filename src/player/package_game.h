#pragma once

#include <filesystem>

#include "platform/engine/game.h"

namespace stage {

/// The game in a package file.
class PackageGame : public Game {
public:
    explicit PackageGame(std::filesystem::path package) : _package(std::move(package)) {}

    /// Throws when the package cannot be read.
    void Begin() override;

private:
    std::filesystem::path _package;
};

}  // namespace stage
