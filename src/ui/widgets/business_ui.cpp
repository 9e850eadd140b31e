/*
 * Gives composite widgets a guarded way to call Lua and a lookup of their window that is kept
 * after the first hit.
 */
#include "ui/widgets/business_ui.h"

#include "platform/scene/node.h"
#include "ui/window/ui_behaviour.h"

namespace stage {

void CallWidgetFunction(const LuaFunction& func) {
    const LuaFunction copy = func;
    if (!copy) return;
    try {
        copy.Call();
    } catch (const LuaError& error) {
        LogUICallbackError(error);
    }
}

UIBehaviour* BusinessUI::ui() {
    if (UIBehaviour* window = _ui.Get()) return window;
    for (Node* at = node(); at; at = at->parent()) {
        if (auto* window = at->GetComponent<UIBehaviour>()) {
            _ui = window;
            return window;
        }
    }
    // A miss is not stored, so later calls walk the parents again until a window is found or set.
    return nullptr;
}

void BusinessUI::ui(UIBehaviour* window) {
    _ui = window;
}

void BusinessUI::OnDestroy() {
    _ui = {};
}

}  // namespace stage
