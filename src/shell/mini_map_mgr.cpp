/*
 * Keeps one binding of the minimap in a process-wide state: a window, the container child found in
 * it and the radius taken from that child. InitMimiMapUI() has to bind before the getters return
 * anything useful, and CloseMiniMapUI() undoes the binding so that another window can take its
 * place.
 */
#include "shell/mini_map_mgr.h"

#include "base/util/log.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/immortal.h"
#include "ui/window/ui_behaviour.h"

namespace stage {

namespace {

struct State {
    bool isInitUI = false;
    float miniMapRadius = 0;
    float time = 0;
    Ref<UIBehaviour> mapUI;
    Ref<RectTransform> mapContainer;
    std::vector<MiniMapElem*> elems;
    std::unordered_map<int64_t, MiniMapElem*> mapElems;
};

State& S() {
    return Immortal<State>();
}

}  // namespace

void MiniMapMgr::Init() {
    S().elems.reserve(16);
    S().mapElems.reserve(16);
}

void MiniMapMgr::InitMimiMapUI(UIBehaviour* ui, std::string_view containerName) {
    State& s = S();
    // A window that has been destroyed no longer holds the binding.
    if (s.isInitUI && s.mapUI) {
        Log::Err<MiniMapMgr>("Init minimap repeat!");
        return;
    }
    // Lowered before the lookup, so that a missing container leaves the map unbound and a later
    // call may try again.
    s.isInitUI = false;
    s.mapUI = ui;
    Node* found = ui ? ui->FindChildUI(containerName) : nullptr;
    auto* container = found ? found->GetComponent<RectTransform>() : nullptr;
    if (!container) {
        Log::Err<MiniMapMgr>("MiniMap container is null!");
        return;
    }
    s.mapContainer = container;
    s.miniMapRadius = container->rect().height;
    s.time = 0;
    s.isInitUI = true;
}

void MiniMapMgr::CloseMiniMapUI() {
    State& s = S();
    // A window destroyed while bound leaves the flag set and the reference empty; the elements
    // must still be disposed then, so either sign is enough.
    if (!s.mapUI && !s.isInitUI) return;
    s.isInitUI = false;
    s.mapUI = nullptr;
    s.mapContainer = nullptr;
    s.time = 0;
    for (MiniMapElem* elem : s.elems) elem->Dispose();
    s.elems.clear();
    s.mapElems.clear();
}

bool MiniMapMgr::isInitUI() {
    // The flag outlives a destroyed window, hence the second test.
    return S().isInitUI && S().mapUI;
}

float MiniMapMgr::miniMapRadius() {
    return S().miniMapRadius;
}

UIBehaviour* MiniMapMgr::mapUI() {
    return S().mapUI.Get();
}

RectTransform* MiniMapMgr::mapContainer() {
    return S().mapContainer.Get();
}

}  // namespace stage
