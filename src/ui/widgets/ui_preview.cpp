/*
 * Keeps a widget's preview entity sorted with its parent window and hands the entity back when the
 * widget lets go. The agent acts on the entity it owns; the manager reaches the agent through its
 * node and passes over a node without one.
 */
#include "ui/widgets/ui_preview.h"

#include "platform/scene/node.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_helper.h"

namespace stage {

STAGE_COMPONENT(UIPreviewAgent);

void UIPreviewAgent::UpdateSorting() {
    if (!HasPreview()) return;
    UIBehaviour* ui = UIHelper::GetParentUI(node());
    // Order 100 with addOrder 5 gives 105; with no parent window it is 5.
    _preview->SetSorting(layerName, (ui ? ui->GetSortingOrder() : 0) + addOrder);
}

void UIPreviewAgent::ShowHero() {
    if (HasPreview() && _preview->heroId() == heroId) UpdateSorting();
}

void UIPreviewAgent::RemoveHero() {
    if (!HasPreview()) return;
    heroId = previewId = addOrder = 0;
    layerName.clear();
    point = Ref<Node>();
    previewCfg = {};
    // Moved out first, so HasPreview is already false while Remove runs.
    auto preview = std::move(_preview);
    preview->Remove();
}

bool UIPreviewAgent::PlayFx(int) {
    return HasPreview();
}

bool UIPreviewAgent::StopFx(int) {
    return HasPreview();
}

void UIPreviewMgr::ShowHero(const std::string&, int, Node*, int) {}

void UIPreviewMgr::RemoveHero(Node* point) {
    if (auto* agent = point ? point->GetComponent<UIPreviewAgent>() : nullptr) agent->RemoveHero();
}

void UIPreviewMgr::PlayFx(Node* point, int fxId) {
    if (auto* agent = point ? point->GetComponent<UIPreviewAgent>() : nullptr) agent->PlayFx(fxId);
}

void UIPreviewMgr::StopFx(Node* point, int fxId) {
    if (auto* agent = point ? point->GetComponent<UIPreviewAgent>() : nullptr) agent->StopFx(fxId);
}

}  // namespace stage
