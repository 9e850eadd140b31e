#pragma once

#include <functional>

#include "platform/input/event_system.h"

namespace stage {

class Component;

/// Removes a pending timer of the global timer heap and clears its id; an id of 0 is left alone.
void CancelTimer(int& id);

/// Tells a click from the first click of a double click, for a widget that reports both to its window.
class ClickSorter {
public:
    using Report = std::function<void(const PointerEventData&)>;
    /// With both wanted, a first click waits `UIDef::DoubleClickTime` ms: a second one within the wait is a double
    /// click, otherwise the first is a click once the wait is over. Without both, the click count decides. The wait
    /// ends with `owner`, the component that holds this sorter.
    void Sort(Component& owner, const PointerEventData& data, bool bothWanted, Report click, Report doubleClick);
    void Cancel() { CancelTimer(_timer); }

private:
    int _timer = 0;
};

/// The long press of a widget: armed when it is pressed, it fires `LONG_PRESS_MS` later unless released first.
class LongPressTimer {
public:
    static constexpr int LONG_PRESS_MS = 600;

    /// Forgets an earlier press. `fire` runs once the time is up, while `owner`, which holds this timer, lives.
    void Arm(Component& owner, std::function<void()> fire);
    /// Ends the press: true when the long press had fired, so that its end is to be reported.
    bool Release();
    void Cancel();

private:
    int _timer = 0;
    bool _fired = false;
};

}  // namespace stage
