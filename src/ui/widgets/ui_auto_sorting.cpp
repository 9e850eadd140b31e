/*
 * Keeps a node's canvas sorted at a fixed offset from its window and, in a separate component,
 * runs a scale tween while enabled. Start finds the window, subscribes to its order changes and
 * prepares the canvas; each change then runs UpdateSorting until OnDestroy unsubscribes.
 */
#include "ui/widgets/ui_auto_sorting.h"

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "platform/canvas/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "ui/animation/ui_ani_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_helper.h"

namespace stage {

STAGE_COMPONENT(UIAutoSorting);
STAGE_COMPONENT(UIAutoScale);

void UIAutoSorting::_Init() {
    if (_isInit) return;
    _isInit = true;
    _ui = Ref<UIBehaviour>(UIHelper::GetParentUI(node()));
    if (UIBehaviour* ui = _ui.Get()) {
        // The callback holds a handle instead of this, so a call after the component is gone does
        // nothing.
        const Ref<UIAutoSorting> self(this);
        _subscription = ui->onOrderUpdated.Add([self] {
            if (UIAutoSorting* sorting = self.Get()) sorting->UpdateSorting();
        });
    }
    Canvas* canvas = node()->GetComponent<Canvas>();
    if (!canvas) canvas = node()->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    _canvas = Ref<Canvas>(canvas);
    if (eventType != UIGraphicRaycaster::EventType::NotAnswer) {
        if (UIGraphicRaycaster* raycaster = GUIHelper::AddGraphicRaycaster(node())) raycaster->eventType(eventType);
    }
}

void UIAutoSorting::Start() {
    _Init();
    UpdateSorting();
}

void UIAutoSorting::UpdateSorting() {
    Canvas* canvas = _canvas.Get();
    UIBehaviour* ui = _ui.Get();
    if (!canvas || !ui) return;
    canvas->sortingLayerName = ui->GetSortingLayer();
    // A window at order 100 with an overlayOrder of 3 puts the canvas at 103.
    canvas->sortingOrder = ui->GetSortingOrder() + overlayOrder;
}

void UIAutoSorting::OnDestroy() {
    if (UIBehaviour* ui = _ui.Get(); ui && _subscription != 0) ui->onOrderUpdated.Remove(_subscription);
    _subscription = 0;
}

void UIAutoScale::OnEnable() {
    // Each enable starts again from this scale, wherever the cancelled tween left the node.
    transform()->SetLocalScale(from);
    KnDescr& tween = Kinetra::scale(node(), to, scaleTime);
    tween.setLoopType(UIAniMgr::GetKinetraLoopType(loopType));
    _tweenId = tween.uniqueId();
}

void UIAutoScale::OnDisable() {
    if (_tweenId != 0) Kinetra::cancel(_tweenId);
    _tweenId = 0;
}

}  // namespace stage
