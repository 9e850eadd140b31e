#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace stage {

/// Makes a small package with the real packer: write the content's files, then Pack.
///
///     PackageMaker maker;
///     maker.Add("bundles/ui/Hero.template.json", R"({"nodes": []})");
///     Package::Mount(maker.Pack(), maker.dataFolder());
class PackageMaker {
public:
    /// Starts with a project.json of an empty object.
    PackageMaker();

    /// Writes a file of the content folder, `path` relative to it: "text/Cfg/Hero.tsv". Returns itself.
    PackageMaker& Add(std::string_view path, std::string_view bytes);

    /// Packs the content and returns the package's path. A content error fails the test and throws.
    std::filesystem::path Pack();
    /// From now on Pack also writes content that names what it does not hold (a sound row without its clip, a
    /// sprite that the atlas lacks), which the packer refuses: for the client's own handling of such names.
    PackageMaker& AllowBrokenNames() {
        _allowBrokenNames = true;
        return *this;
    }
    /// The content errors of packing what there is; nothing is written.
    std::vector<std::string> Errors() const;

    std::filesystem::path contentFolder() const { return _folder / "content"; }
    std::filesystem::path packagePath() const { return _folder / "game.pkg"; }
    /// An empty folder for Package::Mount's data.
    std::filesystem::path dataFolder() const { return _folder / "data"; }

private:
    TempFolder _folder;
    bool _allowBrokenNames = false;
};

}  // namespace stage
