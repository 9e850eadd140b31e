#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/res/res_mgr.h"
#include "core/update/res_monitor.h"
#include "platform/assets/package.h"
#include "platform/assets/text_asset.h"
#include "platform/util/file.h"
#include "platform/util/scramble.h"
#include "support/engine_test.h"
#include "support/package_maker.h"

namespace stage {

/// The real engine with a package made for the test: add content to `maker`, then Mount.
class ResTest : public EngineTest {
protected:
    ResTest() { maker.Add("resources/Internal/Env/env.json", "{}"); }

    /// Packs, mounts and builds the bundle dependency table from the package's "abd.json".
    void Mount() {
        Package::Mount(maker.Pack(), maker.dataFolder());
        ResMonitor::_GetDepManifestInternal();
    }
    /// Writes a file into the download folder, as the updater leaves it.
    static void Download(std::string_view relativePath, std::string_view bytes) {
        WriteFile(std::filesystem::path(StorageFolders::persistentDataPath()) / "_Cache" / relativePath, bytes);
    }

    /// Takes a load's result as a text asset.
    static std::shared_ptr<TextAsset> Take(const LoadOperationPtr& op) {
        std::shared_ptr<TextAsset> asset;
        op->GetAsset(asset);
        return asset;
    }

    PackageMaker maker;
};

}  // namespace stage
