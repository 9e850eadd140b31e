/*
 * Maps layer names to numbers through a cache that lives as long as the process, builds bit masks
 * from them and assigns layers to nodes. The overloads taking names resolve them through
 * NameToLayer and then follow the same rules as those taking numbers.
 */
#include "base/util/layer_mgr.h"

#include "base/util/stage_ext.h"
#include "platform/render/layers.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

/// The project's layer of that name, or -1.
int LookUp(std::string_view name) {
    return RenderLayers::NameToLayer(name);
}

struct NameToLayers {
    StringMap<int> layers;
};

void _SetLayer(Transform* trans, int layer) {
    trans->node()->SetLayer(layer);
}

}  // namespace

int LayerMgr::NameToLayer(std::string_view name) {
    auto& nameToLayers = Immortal<NameToLayers>().layers;
    if (const int* cached = FindValue(nameToLayers, name)) return *cached;
    const int layer = LookUp(name);
    // A failed lookup is stored too, so a name that becomes valid later still gives -1.
    nameToLayers.emplace(std::string(name), layer);
    return layer;
}

uint32_t LayerMgr::MakeMask(std::span<const int> varLayer) {
    uint32_t mask = 0;
    // Masking keeps the shift below 32, beyond which it would be undefined: layers 1 and 33 both
    // set bit 1, giving 2.
    for (const int layer : varLayer) mask |= 1u << (static_cast<uint32_t>(layer) & 31u);
    return mask;
}

uint32_t LayerMgr::MakeMask(std::span<const std::string_view> varLayer) {
    uint32_t mask = 0;
    for (const std::string_view name : varLayer) mask |= 1u << (static_cast<uint32_t>(NameToLayer(name)) & 31u);
    return mask;
}

void LayerMgr::SetLayer(Node* root, std::string_view layerName, bool isRecursively) {
    // Checked before the name is resolved, so a missing root adds nothing to the cache.
    if (!root || root->isDestroyed()) return;
    SetLayer(root, NameToLayer(layerName), isRecursively);
}

void LayerMgr::SetLayer(Node* root, int layerValue, bool isRecursively) {
    // An unknown layer name arrives here as -1 and leaves the nodes untouched.
    if (!root || root->isDestroyed() || layerValue < 0 || layerValue > 31 || root->layer() == layerValue) return;
    if (!isRecursively) {
        root->SetLayer(layerValue);
        return;
    }
    StageExt::ForeachChilds<int>(root->transform(), _SetLayer, layerValue);
}

}  // namespace stage
