/*
 * Tells clicks from double clicks and times long presses with timers whose id is 0 while nothing
 * is pending. The timer callbacks test their Ref to the owner before touching `this`, which lives
 * inside the owner and dies with it.
 */
#include "ui/window/ui_pointer_timers.h"

#include "base/time/timer_heap.h"
#include "platform/scene/component.h"
#include "ui/window/ui_def.h"

namespace stage {

void CancelTimer(int& id) {
    if (id != 0) StaticTimerHeap::RemoveTimer(id);
    id = 0;
}

void ClickSorter::Sort(Component& owner, const PointerEventData& data, bool bothWanted, Report click,
                       Report doubleClick) {
    if (!bothWanted) {
        (data.clickCount != 2 ? click : doubleClick)(data);
        return;
    }
    // A pending timer means that a first click still waits; cancelling it drops that click, so the
    // double click alone is reported.
    if (_timer != 0) {
        Cancel();
        doubleClick(data);
        return;
    }
    _timer = StaticTimerHeap::AddMillisecondTimer(
        UIDef::DoubleClickTime, 0, [this, alive = Ref<Component>(&owner), first = data, click = std::move(click)] {
            if (!alive) return;
            // Cleared before the report, so that a handler that sorts again finds no wait pending.
            _timer = 0;
            click(first);
        });
}

void LongPressTimer::Arm(Component& owner, std::function<void()> fire) {
    Cancel();
    _timer = StaticTimerHeap::AddMillisecondTimer(LONG_PRESS_MS, 0,
                                                  [this, alive = Ref<Component>(&owner), fire = std::move(fire)] {
                                                      if (!alive) return;
                                                      _timer = 0;
                                                      _fired = true;
                                                      fire();
                                                  });
}

bool LongPressTimer::Release() {
    // Read before Cancel, which clears it.
    const bool fired = _fired;
    Cancel();
    return fired;
}

void LongPressTimer::Cancel() {
    CancelTimer(_timer);
    _fired = false;
}

}  // namespace stage
