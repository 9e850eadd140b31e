/*
 * Looks up the two UI render layers by name and gives the fallback sounds of input events.
 */
#include "ui/window/ui_def.h"

#include "base/util/layer_mgr.h"

namespace stage {

int UIDef::ActiveUILayer() {
    static const int layer = LayerMgr::NameToLayer("UI");
    return layer;
}

uint32_t UIDef::UILayerMask() {
    const int layer = ActiveUILayer();
    // Shifting by a negative layer would be undefined, so a failed lookup falls back to bit 0.
    return 1u << (layer >= 0 ? layer : 0);
}

int UIDef::InactiveUILayer() {
    static const int layer = LayerMgr::NameToLayer("InactiveUI");
    return layer;
}

int UIDefaultSound::GetSound(UISoundEventType type) {
    return type == UISoundEventType::SoundOnClick || type == UISoundEventType::SoundOnToggeClick ? 1 : 0;
}

}  // namespace stage
