#include "shell/billboard_mgr.h"

#include "base/time/time_mgr.h"
#include "base/util/log.h"
#include "battle/effect/fx_mgr.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/immortal.h"
#include "ui/widgets/ui_fill_amount.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/ui_text_cd.h"

namespace stage {

STAGE_COMPONENT(Billboard);

namespace {

struct State {
    std::string assetPath;
    std::string assetName;
    std::vector<IBillboard*> billboards;
};

State& S() {
    auto& state = Immortal<State>();
    if (state.billboards.capacity() < 8) state.billboards.reserve(8);
    return state;
}

/// The sign of that id, or null after the range error `what`.
IBillboard* Find(int id, const char* what) {
    const auto& list = S().billboards;
    IBillboard* billboard = id >= 0 && static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)] : nullptr;
    if (!billboard) Log::Err(std::string(what) + "：id = {0}, range = 0-{1}", id, static_cast<int>(list.size()) - 1);
    return billboard;
}

/// The node of the child `uiName` of sign `id`, or null after the range error `what` or "Billboard child is not
/// found".
Node* FindChild(int id, const std::string& uiName, const char* what) {
    IBillboard* billboard = Find(id, what);
    if (!billboard) return nullptr;
    Transform* child = billboard->FindChild(uiName);
    if (!child) Log::Err("Billboard child is not found: name = {0}", uiName);
    return child ? child->node() : nullptr;
}

}  // namespace

// ---- Billboard ----

Transform* Billboard::FindChild(const std::string& name) {
    return transform()->Find(name);
}

void Billboard::SetElementActive(const std::string& name, bool active) {
    if (Transform* child = FindChild(name)) child->node()->SetActive(active);
}

void Billboard::PlayEffect(int fxId) {
    StopEffect(fxId);
    IFx* fx = FxMgr::PlaySceneFx(fxId);
    if (!fx) return;
    fx->SetParent(transform());
    _effects[fxId] = fx->Play(true);
}

void Billboard::StopEffect(int fxId) {
    const auto found = _effects.find(fxId);
    if (found == _effects.end()) return;
    FxMgr::StopFx(found->second);
    _effects.erase(found);
}

void Billboard::Awake() {
    _id = BillboardMgr::Register(this);
}

void Billboard::OnDestroy() {
    for (const auto& [fxId, uniqueId] : _effects) FxMgr::StopFx(uniqueId);
    _effects.clear();
    BillboardMgr::Unregister(_id);
    _id = -1;
}

// ---- BillboardMgr ----

int BillboardMgr::Register(IBillboard* billboard) {
    auto& list = S().billboards;
    list.push_back(billboard);
    return static_cast<int>(list.size()) - 1;
}

void BillboardMgr::Unregister(int id) {
    auto& list = S().billboards;
    if (id >= 0 && static_cast<size_t>(id) < list.size()) list[static_cast<size_t>(id)] = nullptr;
}

int BillboardMgr::count() {
    return static_cast<int>(S().billboards.size());
}

void BillboardMgr::SetElementActive(int id, const std::string& uiName, bool active) {
    if (IBillboard* billboard = Find(id, "Set Billboard active error")) billboard->SetElementActive(uiName, active);
}

void BillboardMgr::SetElementText(int id, const std::string& uiName, const std::string& text) {
    Node* child = FindChild(id, uiName, "Set Billboard text error");
    if (!child) return;
    auto* label = child->GetComponent<UIText>();
    if (!label) {
        Log::Err<BillboardMgr>("UIText is not found， uiName = {0}", uiName);
        return;
    }
    label->SetText(text);
}

void BillboardMgr::BeginAutoFillMount(int id, const std::string& uiName, int startTime, int endTime, bool isReverse,
                                      LuaFunction onComplete) {
    Node* child = FindChild(id, uiName, "Begin Billboard auto fill error");
    if (!child) return;
    child->GetOrAddComponent<UIAutoFillMount>()->BeginAutoFill(startTime, endTime, isReverse, std::move(onComplete));
}

void BillboardMgr::StopAutoFillMount(int id, const std::string& uiName) {
    Node* child = FindChild(id, uiName, "Stop Billboard auto fill error");
    if (child) child->GetOrAddComponent<UIAutoFillMount>()->StopAutoFill();
}

void BillboardMgr::BeginAutoCoundown(int id, const std::string& uiName, int endTime, const std::string& format) {
    Node* child = FindChild(id, uiName, "Begin Billboard auto coundown error");
    if (!child) return;
    const int64_t end = TimeMgr::clientStartup() + (static_cast<int64_t>(endTime) - TimeMgr::serverSecond()) * 1000;
    child->GetOrAddComponent<UITextCD>()->BeginCD(format, end, static_cast<int>(CDType::Sec));
}

void BillboardMgr::PlayEffect(int id, int fxId) {
    if (IBillboard* billboard = Find(id, "Play Billboard fx error")) billboard->PlayEffect(fxId);
}

void BillboardMgr::StopEffect(int id, int fxId) {
    if (IBillboard* billboard = Find(id, "Stop Billboard fx error")) billboard->StopEffect(fxId);
}

}  // namespace stage
