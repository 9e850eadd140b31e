/*
 * Runs delayed and repeating callbacks from a binary heap ordered by due tick. Adding fills a
 * pooled record and puts it in the heap; cancelling only marks it, and `Update` hands it back to
 * the pool once its due tick comes.
 */
#include "base/time/timer_heap.h"

#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {

UtcTimeTicker& UtcTimeTicker::Instance() {
    return Immortal<UtcTimeTicker>();
}

void AbsTimerData::OnReuse() {
    _isInvalid = false;
    _timerId = 0;
    _intervalTick = 0;
    _nextTick = 0;
}

void AbsTimerData::_Fill(int id, int64_t curTick, int delayMillisecond, int intervalMillisecond) {
    _timerId = id;
    _intervalTick = int64_t{intervalMillisecond} * ITimeTicker::TicksPerMillisecond;
    // One tick more: a timer is never due at the tick at which it was added.
    _nextTick = curTick + int64_t{delayMillisecond} * ITimeTicker::TicksPerMillisecond + 1;
}

void TimerHeap::_CheckArguments(int delayMillisecond, int intervalMillisecond) {
    if (delayMillisecond < 0 || intervalMillisecond < 0) {
        throw Error(
            Format("TimerHeap Invalid Arguments, start:{0}, interval:{1}", delayMillisecond, intervalMillisecond));
    }
}

TimerHeap::TimerHeap(TimerType type) : _type(type), _timeTicker(&UtcTimeTicker::Instance()) {}

int TimerHeap::uid() {
    // Skips 0 when the counter wraps, since callers use 0 for no timer.
    if (++_uid == 0) ++_uid;
    return static_cast<int>(_uid);
}

int TimerHeap::_DoAddTimer(AbsTimerData* data) {
    _timers.Add(data);
    return data->timerId();
}

void TimerHeap::RemoveTimer(int timerId) {
    // A linear search over slots that start at 1. The cancelled record keeps its place and due
    // tick, so the heap order holds.
    for (int slot = 1; slot <= _timers.count(); ++slot) {
        AbsTimerData* timer = _timers[slot];
        if (timer->timerId() != timerId) continue;
        if (!timer->isInvalid()) {
            timer->isInvalid(true);
            timer->ClearData();
        }
        return;
    }
}

void TimerHeap::Update() {
    // Read once: a timer added by a callback is due after this tick, so it waits for a later
    // update.
    const int64_t now = _timeTicker->NowTick();
    AbsTimerData* timer = nullptr;
    while (_timers.count() > 0 && _timers.top()->nextTick() <= now) {
        _timers.RemoveTop(timer);
        if (timer->isInvalid()) {
            timer->OnRemove();
        } else if (timer->interval() > 0) {
            // Back in the heap before it runs, so that its callback can cancel it.
            timer->nextTick(timer->nextTick() + timer->interval());
            // The due tick must change before the record is added, as it decides the position.
            _timers.Add(timer);
            timer->Execute();
        } else {
            // The destructor returns the record even if the callback throws, and not before the
            // callback has finished.
            struct GiveBack {
                AbsTimerData* record;
                ~GiveBack() { record->OnRemove(); }
            } giveBack{timer};
            timer->Execute();
        }
    }
}

TimerHeap& StaticTimerHeap::_Heap() {
    static TimerHeap& heap = *new TimerHeap(TimerHeap::TimerType::Business);
    return heap;
}

}  // namespace stage
