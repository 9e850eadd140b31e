/*
 * Hands a click or press to a Lua function and then, if allowed, to one object beneath the node.
 * Both handlers take the same path: the type must match, _Report calls Lua, _PassTarget picks the
 * receiver and PassOn runs its handler. The stack in Passing is shared by all transfers.
 */
#include "ui/widgets/ui_event_transfer.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "ui/widgets/ui_toggle.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_helper.h"

namespace stage {

STAGE_COMPONENT(UIEventTransfer);

namespace {

constexpr int CLICK = 1, PRESS = 3;

// The transfers that an event is being passed through now, outermost first.
std::vector<const Node*>& Passing() {
    static std::vector<const Node*> passing;
    return passing;
}

// Passes the event on from `from` to `target` with the handler call; `from` stays on the way meanwhile.
template <class H, class F>
void PassOn(const Node* from, Node* target, F&& call) {
    auto& passing = Passing();
    // The call may reach another transfer and nest: when A passes to B and B passes on, the stack
    // holds A and B, so neither is picked again.
    passing.push_back(from);
    ExecuteEvents::Execute<H>(target, call);
    passing.pop_back();
}

}  // namespace

bool UIEventTransfer::_Report(int type) {
    const Ref<UIEventTransfer> self(this);
    if (luaCallback()) {
        // The local copy keeps the function alive should the callback replace it.
        const LuaFunction func = luaCallback();
        UIBase::CallLuaFunc(luaWindow(), func, type);
    }
    // Lua may have destroyed this component, so the Ref is tested before the member is read.
    return self.Get() != nullptr && _isPenetrate;
}

Node* UIEventTransfer::_PassTarget(const PointerEventData& data) {
    UIHelper::GetOverSceneNodes(data, results);
    const auto& passing = Passing();
    for (const RaycastResult& result : results) {
        Node* object = result.node;
        if (!object || object == node() || object == ignoreObject.Get()) continue;
        if (std::find(passing.begin(), passing.end(), object) != passing.end()) continue;
        Node* parent = object->parent();
        // The first hit that is not skipped ends the search.
        return parent && parent->GetComponent<UIToggle>() ? parent : object;
    }
    return nullptr;
}

void UIEventTransfer::OnPointerClick(PointerEventData& data) {
    if (_eventType != CLICK || !_Report(CLICK)) return;
    if (Node* target = _PassTarget(data)) {
        PassOn<IPointerClickHandler>(node(), target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
}

void UIEventTransfer::OnPointerDown(PointerEventData& data) {
    if (_eventType != PRESS || !_Report(PRESS)) return;
    if (Node* target = _PassTarget(data)) {
        PassOn<IPointerDownHandler>(node(), target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

}  // namespace stage
