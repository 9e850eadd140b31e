#pragma once

#include "platform/lua/lua.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace stage {

class UIBehaviour;

/// Calls a widget's Lua function (when set) with no arguments; a Lua error is logged and the widget goes on. The
/// function is copied first, as the call may replace it or destroy its widget.
void CallWidgetFunction(const LuaFunction& func);

/// The base of the client's composite widgets: the window they belong to and a word of flags.
class BusinessUI : public Component {
public:
    /// The "running" bit of the widgets that run over several frames.
    static constexpr int IS_BEGIN = 1;

    /// The stored window, or, when none is stored, the nearest window at or above the node, which is then stored.
    UIBehaviour* ui();
    void ui(UIBehaviour* window);

    bool IsSetFlag(int n) const { return (_flag & n) != 0; }
    void SetFlag(int n) { _flag |= n; }
    void RemoveFlag(int n) { _flag &= ~n; }
    void ClearFlag() { _flag = 0; }

    void OnDestroy() override;

protected:
    int _flag = 0;
    Ref<UIBehaviour> _ui;
};

}  // namespace stage
