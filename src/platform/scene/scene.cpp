/*
 * Keeps the list of loaded scenes, the active one and the persistent one, and finds nodes by path
 * from a scene's roots. The active and persistent scenes are made when first asked for. Loading
 * puts a new scene on the list before cloning nodes into it; unloading destroys the nodes before
 * the scene itself is retired.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/lifecycle.h"
#include "platform/scene/node.h"
#include "platform/scene/template_asset.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

struct SceneList {
    std::vector<Scene*> loaded;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
};

SceneList& TheScenes() {
    return Immortal<SceneList>();
}

}  // namespace

Node* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Node* root : _roots) {
        if (root->name() == rootName) {
            // "Canvas/Panel" looks for "Panel" below the root "Canvas". The first root of that
            // name decides: a later one with the same name is not tried.
            return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

Scene* Scenes::active() {
    auto& scenes = TheScenes();
    if (!scenes.active) {
        scenes.active = new Scene("Untitled");
        scenes.loaded.push_back(scenes.active);
    }
    return scenes.active;
}

void Scenes::SetActive(Scene* scene) {
    // The persistent scene is not on this list, so it is refused as well.
    if (!scene || std::ranges::find(TheScenes().loaded, scene) == TheScenes().loaded.end()) {
        throw Error("only a loaded scene can be the active one");
    }
    TheScenes().active = scene;
}

Scene* Scenes::persistent() {
    auto& scenes = TheScenes();
    if (!scenes.persistent) scenes.persistent = new Scene("Persistent");
    return scenes.persistent;
}

std::vector<Scene*> Scenes::loaded() {
    return TheScenes().loaded;
}

Scene* Scenes::LoadAdditive(const SceneAsset& asset) {
    auto* scene = new Scene(asset.name());
    TheScenes().loaded.push_back(scene);
    Instantiate(asset.roots(), scene);
    return scene;
}

Scene* Scenes::Load(const SceneAsset& asset) {
    // Walks a copy of the list, since Unload erases from the list itself.
    for (Scene* scene : loaded()) Unload(scene);
    Scene* scene = LoadAdditive(asset);
    TheScenes().active = scene;
    return scene;
}

void Scenes::Unload(Scene* scene) {
    auto& scenes = TheScenes();
    if (!scene || scene->isDestroyed()) return;
    if (scene == scenes.persistent) throw Error("the scene of nodes that survive scene loads stays");
    // The roots are copied so that changes to the scene's list during destruction cannot upset the
    // loop.
    for (Node* root : std::vector(scene->_roots)) DestroyImmediate(root);
    _Remove(scene);
}

void Scenes::_Remove(Scene* scene) {
    auto& scenes = TheScenes();
    std::erase(scenes.loaded, scene);
    // The list is in load order, so the oldest remaining scene takes over. Null makes the next
    // call of active() create an empty scene.
    if (scenes.active == scene) scenes.active = scenes.loaded.empty() ? nullptr : scenes.loaded.front();
    scene->_Retire();
    BuryObject(scene);
}

}  // namespace stage
