/*
 * Brings a package to its first scene: mount, look up the scene's bundle and asset, load it, then
 * call the entry. Each failed check throws before Scenes::Load, so the stage is not touched by a
 * package without a usable first scene.
 */
#include "platform/engine/package_game.h"

#include "platform/assets/asset_bundle.h"
#include "platform/assets/package.h"
#include "platform/engine/device.h"
#include "platform/engine/project_settings.h"
#include "platform/scene/scene.h"
#include "platform/scene/template_asset.h"
#include "platform/util/format.h"

namespace stage {

void PackageGame::Begin() {
    Package::Mount(_package, Device::dataFolder());
    const auto& first = ProjectSettings::firstScene();
    if (first.asset.empty()) throw AssetError("project.json: there is no firstScene to play");
    const auto bundle = AssetBundle::Open(first.bundle);
    const auto scene = AssetCast<SceneAsset>(bundle->LoadScene(first.asset));
    if (!scene) throw AssetError(Format("{0}: there is no scene \"{1}\"", bundle->location(), first.asset));
    Scenes::Load(*scene);
    // An empty entry is allowed and skipped.
    if (_entry) _entry();
}

}  // namespace stage
