#include "platform/scene/node.h"
#include "ui/widgets/ui_event_transfer.h"
#include "ui/widgets/ui_preview.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_event_listeners.h"

// Previews, event transfer and drag and drop.

namespace stage {

void UIBehaviour::ShowHero(std::string_view uiName, int addOrder, int heroCfgId) {
    if (Node* found = _FindChild(uiName, "ShowHero"))
        UIPreviewMgr::ShowHero(GetSortingLayer(), addOrder, found, heroCfgId);
}

void UIBehaviour::RemoveHero(std::string_view uiName) {
    if (Node* found = _FindChild(uiName, "RemoveHero")) UIPreviewMgr::RemoveHero(found);
}

void UIBehaviour::UIPreview_PlayFx(std::string_view uiName, int fxId) {
    if (Node* found = _FindChild(uiName, "UIPreview_PlayFx")) UIPreviewMgr::PlayFx(found, fxId);
}

void UIBehaviour::UIPreview_StopFx(std::string_view uiName, int fxId) {
    if (Node* found = _FindChild(uiName, "UIPreview_StopFx")) UIPreviewMgr::StopFx(found, fxId);
}

void UIBehaviour::SetEventTransferFunc(std::string_view uiName, LuaFunction func) {
    UIEventTransfer* transfer;
    if (_CheckComponent(uiName, "SetEventTransferFunc", &transfer)) transfer->SetEventFunc(this, std::move(func));
}

void UIBehaviour::SetEventTransferType(std::string_view uiName, int type, bool penetrate) {
    UIEventTransfer* transfer;
    if (_CheckComponent(uiName, "SetEventTransferType", &transfer)) transfer->SetEventType(type, penetrate);
}

void UIBehaviour::SetDragDropImgId(std::string_view uiName, int imgId) {
    UIDragDropItem* item;
    if (_CheckComponent(uiName, "SetDragDropImgId", &item)) item->SetDragType(DragType::ImageId, imgId);
}

void UIBehaviour::SetDragDropRawImgId(std::string_view uiName, int rawImgId) {
    UIDragDropItem* item;
    if (_CheckComponent(uiName, "SetDragDropRawImgId", &item)) item->SetDragType(DragType::RawImageId, rawImgId);
}

void UIBehaviour::SetDragDropScale(std::string_view uiName, float xScale, float yScale) {
    UIDragDropItem* item;
    if (_CheckComponent(uiName, "SetDragDropScale", &item)) item->SetScale(xScale, yScale);
}

}  // namespace stage
