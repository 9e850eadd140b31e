#include "battle/numbers/entity_ui_mgr.h"

#include <string>

#include "base/util/layer_mgr.h"
#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/numbers/entity_ui_cache_mgr.h"
#include "battle/util/btle_scene.h"
#include "core/text/id_utility.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "services/camera_mgr.h"
#include "ui/window/ui_layer_mgr.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

void Park(EntityCacheUI* ui) {
    EntityUICacheMgr::CacheUI(ui->uiType(), ui);
}

}  // namespace

void EntityUIMgr::Init(Entity* e) {
    EntityComponent::Init(e);
    _offset = _dbaseRef ? _dbaseRef->height() : 0.0f;
    // Without the UI's layers (a battle run without windows) the entity shows no numbers.
    if (!UILayerMgr::isInit() || !_actorRef) return;
    Node* root = Node::CreateRect(_actorRef->actorName());
    UILayerMgr::AddChild(UILayerType::Billboard, root, false);
    // Drawn by the UI's camera, which draws only the render layer of the UI.
    if (Node* layer = root->parent()) root->SetLayer(layer->layer());
    _rootUI = root->rectTransform();
}

RectTransform* EntityUIMgr::rootUI() const {
    return _rootUI.Get();
}

void EntityUIMgr::Update(float deltaTime) {
    (void)deltaTime;
    RectTransform* root = _rootUI.Get();
    if (!root || !_actorRef) return;
    Vec3 pos = _actorRef->position();
    pos.y += _offset;
    const Vec3 screen = CameraMgr::WorldToScreenPoint(pos);
    Vec2 local{0, 0};
    if (UILayerMgr::ScreenPointToLocalPointInRectangle(UILayerType::Billboard, Vec2(screen.x, screen.y), &local)) {
        root->SetAnchoredPosition(local);
    }
}

void EntityUIMgr::OnRecycle() {
    // The numbers still playing go with the root, not to the cache.
    if (RectTransform* root = _rootUI.Get()) DestroyImmediate(root->node());
    _rootUI = nullptr;
    _offset = 0;
    ObjPool::Reuse(this);
}

void EntityUIMgr::_Show(EntityCacheUI* ui) {
    Node* root = _rootUI.Get()->node();
    // A copy of a template starts on the template's render layer; a number shows on its root's.
    LayerMgr::SetLayer(ui->node(), root->layer(), true);
    ui->node()->SetParent(root, false);
    ui->SetComplete(&Park);
    ui->Show();
}

void EntityUIMgr::ShowDamage(int dmgType, int val) {
    RectTransform* root = _rootUI.Get();
    if (val <= 0 || BtleScene::IsInTheHall() || !root || root->node()->childCount() >= MAX_PLAYING) return;
    auto* ui = EntityUICacheMgr::GetUI<EntityDamageUI>(EntityUIType::DmgUI);
    if (!ui) return;
    ui->id = IdUtility::GetUniqueId();
    ui->node()->SetName(std::to_string(ui->id));
    ui->SetDmg(dmgType, val);
    _Show(ui);
}

void EntityUIMgr::ShowCure(int val) {
    if (BtleScene::IsInTheHall() || !_rootUI) return;
    auto* ui = EntityUICacheMgr::GetUI<EntityCureUI>(EntityUIType::CureUI);
    if (!ui) return;
    ui->SetCure(val);
    _Show(ui);
}

void EntityUIMgr::ShowDodge() {
    if (BtleScene::IsInTheHall() || !_rootUI) return;
    auto* ui = EntityUICacheMgr::GetUI<EntityDodgeUI>(EntityUIType::DodgeUI);
    if (!ui) return;
    _Show(ui);
}

}  // namespace stage
