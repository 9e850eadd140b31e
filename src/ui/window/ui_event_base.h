#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input/event_system.h"
#include "platform/scene/component.h"
#include "platform/util/string_map.h"
#include "ui/window/ui_def.h"

namespace stage {

class Node;
class UIBehaviour;

/// The record of one input event, handed to Lua with "UI._OnUIEvent". A window keeps one record per event type and
/// refills it for each event of that type, so Lua reads it during the call only. Lua holds it by handle: once its
/// window is destroyed, using it is a Lua error.
class UIEventHandler : public Object {
public:
    explicit UIEventHandler(UIEventType type) : eventType(static_cast<int>(type)) {}

    int eventType = 1;
    UISoundEventType soundType = UISoundEventType::None;
    /// Widget name of the widget that raised the event.
    std::string fromName;
    /// Pressed, long press begun, or pointer over (Hover).
    bool isPress = false;
    /// EndDragDrop: the window dropped on, and the widget name of the drop target in it.
    std::string uiName;
    std::string toName;
    std::string url;

    /// What a record taken again from the pool looks like.
    void Reset();
    /// From here on Lua's handles to it are missing.
    void Retire() { _Retire(); }
};

/// The event registry of a window: which event types Lua (and native code) registered for each widget name, the
/// listener components that raise them, and their delivery. The first of the three classes of a window.
class UIEventBase : public Component {
public:
    /// The widget's node; `isScript` says whose registration it is. A second registration of the same type is ignored.
    virtual void RegisterEvent(UIEventType type, const std::string& name, Node* node, bool isScript);
    virtual void RemoveEvent(UIEventType type, const std::string& name, Node* node, bool isScript);
    /// Cancels a drag and drop of the node, when Lua registered one for it.
    virtual void CancelDragDrop(Node* /*node*/) {}
    virtual void OnWillDestroy();

    /// Clicks are refused for 0.5 s after a drag of this window.
    bool IsRespondClickEvents() const;
    bool isDragging() const { return _isDragging; }
    float lastDragTime() const { return _lastDragTime; }
    /// Stamps the last drag activity with the unscaled time.
    void StampDragTime();
    /// A drag and drop of the window ended without its end event (cancelled).
    void _ClearDragging() { _isDragging = false; }
    /// Whether Lua (or native code) registered the type for the widget name.
    bool IsRegistered(UIEventType type, std::string_view name, bool isScript) const;

    // The raisers that listeners, buttons and drag-and-drop items call.
    void OnUIClick(Node* node, const PointerEventData& pointer);
    void OnUIDoubleClick(Node* node, const PointerEventData& pointer);
    void OnUIUrl(Node* node, const std::string& url, const PointerEventData& pointer);
    void OnUIHover(Node* node, const PointerEventData& pointer, bool over);
    void OnUIPress(Node* node, const PointerEventData& pointer, bool pressed);
    void OnUILongPress(Node* node, Vec2 pressPosition, bool pressed);
    void OnUIBeginDrag(Node* node, Vec2 position);
    void OnUIDrag(Node* node, Vec2 position);
    void OnUIEndDrag(Node* node, Vec2 position);
    void OnBeginDragAndDrop(Node* node);
    void OnEndDragAndDrop(Node* node, UIBehaviour* dropUI, Node* dropNode, bool isDrag);

    /// The window's record of the type, made on first use. Null once the window is destroyed.
    UIEventHandler* GetEventHandler(UIEventType type);

    ~UIEventBase() override;

protected:
    /// Delivers a filled record: to Lua when registered, then the widget's sound.
    virtual void _OnTriggerEvent(Node* /*node*/, UIEventHandler* /*handler*/) {}
    /// Forgets every registration of the widget name (its node is about to go).
    void _RemoveUIEvents(std::string_view name);
    /// The records go back: Lua's handles to them go missing.
    void _ReleaseEventHandlers();

    StringMap<uint32_t> _uiScriptEventTypes;
    StringMap<uint32_t> _uiNativeEventTypes;
    bool _isDragging = false;
    float _lastDragTime = -1e9f;  // never: a window answers clicks from its first frame

private:
    void _Raise(Node* node, UIEventType type, UISoundEventType sound, Vec2 position, bool storeClick,
                bool isPress = false);

    std::array<std::unique_ptr<UIEventHandler>, UI_EVENT_TYPE_COUNT + 1> _eventHandlers;
    bool _isReleased = false;
};

}  // namespace stage
