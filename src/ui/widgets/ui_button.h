#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/controls/selectable.h"
#include "ui/window/ui_def.h"
#include "ui/window/ui_pointer_timers.h"

namespace stage {

class UIBehaviour;

/// The client's button: it turns pointer input into its window's click, double-click, press and long-press events,
/// with a click cool-down on real time. A button with neither native listeners nor a bound window is switched off and
/// lets touches through.
class UIButton : public Selectable, public IPointerClickHandler {
public:
    /// Milliseconds; 0 or less switches the cool-down off.
    int invalidTime = 50;

    /// A native click listener; it runs on every click, without the tests of the window's events.
    void AddListener(std::function<void()> action);
    void RemoveAllListeners();
    void SetHasEventListener(bool has);
    void AddUIListener(UIBehaviour* eventUI, UIEventType eventType);
    void RemoveUIListener(UIEventType eventType);
    bool IsEventSet(UIEventType type) const { return (_events & UIEventBit(type)) != 0; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void _OnClick(const PointerEventData& data);
    void _SingleClick(const PointerEventData& data);
    void _DoubleClick(const PointerEventData& data);
    bool _CheckCDTime();
    bool _WindowResponds() const;
    void _SetRaycast(bool on);
    void _CancelTimers();

    std::vector<std::function<void()>> m_OnClick;
    LongPressTimer _longPress;
    ClickSorter _clicks;
    int _clickCheckTimer = 0;
    bool _isHasEventListener = false;
    Ref<UIBehaviour> _eventUI;
    uint32_t _events = 0;
    int64_t _nextClickTime = 0;
    Vec2 _pressPosition{0, 0};

public:
    static constexpr auto FIELDS =
        std::tuple_cat(Selectable::FIELDS, std::tuple{Field("invalidTime", &UIButton::invalidTime)});
};

}  // namespace stage
