#pragma once

#include <vector>

#include "platform/input/event_system.h"
#include "platform/scene/component.h"
#include "ui/widgets/ui_lua_callback.h"

namespace stage {

/// Reports a click (type 1) or a press (type 3) to its window's Lua function, with the window's table and the type,
/// and, with `penetrate`, passes it on to the one object under the pointer beneath it (to a toggle's node when the
/// object is a toggle's child). An event already being passed on never returns to a transfer on its way, so that
/// overlapping transfers hand it down rather than round.
class UIEventTransfer : public Component,
                        public UILuaCallback,
                        public IPointerClickHandler,
                        public IPointerDownHandler {
public:
    /// Never receives a passed event.
    Ref<Node> ignoreObject;

    void SetEventFunc(UIBehaviour* ui, LuaFunction func) { SetLuaCallback(ui, std::move(func)); }
    void SetEventType(int type, bool penetrate) {
        _eventType = type;
        _isPenetrate = penetrate;
    }
    int eventType() const { return _eventType; }
    bool isPenetrate() const { return _isPenetrate; }

    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;

private:
    bool _Report(int type);
    /// The object that the event passes to, or null.
    Node* _PassTarget(const PointerEventData& data);

    int _eventType = 1;
    bool _isPenetrate = true;
    std::vector<RaycastResult> results;

public:
    static constexpr auto FIELDS = std::tuple{Field("ignoreObject", &UIEventTransfer::ignoreObject),
                                              Field("eventType", &UIEventTransfer::_eventType),
                                              Field("isPenetrate", &UIEventTransfer::_isPenetrate)};
};

}  // namespace stage
