#pragma once

#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>

#include "base/time/time_ticker.h"
#include "core/pool/obj_pool.h"
#include "core/pool/reusable_binary_heap.h"

namespace stage {

template <class... Args>
using TimerHeapHandler = std::function<void(Args...)>;

/// A live timer: in the heap from its adding until it is due after being cancelled, or due for the last time.
class AbsTimerData : public IReusableCollectionElem {
public:
    int timerId() const { return _timerId; }
    /// In ticks; 0 for a one-shot timer.
    int64_t interval() const { return _intervalTick; }
    int64_t nextTick() const { return _nextTick; }
    void nextTick(int64_t tick) { _nextTick = tick; }
    bool isInvalid() const { return _isInvalid; }
    void isInvalid(bool invalid) { _isInvalid = invalid; }

    /// The sign of the difference of the due ticks.
    int CompareTo(const AbsTimerData& other) const {
        return _nextTick > other._nextTick ? 1 : _nextTick < other._nextTick ? -1 : 0;
    }

    /// The heap is done with the record: it goes back to the pool.
    virtual void OnRemove() = 0;
    void OnReuse() override;
    /// Runs the callback. While it runs, `ClearData` waits for it to return.
    virtual void Execute() = 0;
    /// Drops the callback and its arguments.
    virtual void ClearData() = 0;

protected:
    void _Fill(int id, int64_t curTick, int delayMillisecond, int intervalMillisecond);

private:
    int _timerId = 0;
    int64_t _intervalTick = 0;
    int64_t _nextTick = 0;
    bool _isInvalid = false;
};

/// A timer whose callback takes these arguments, stored with it.
template <class... Args>
class TimerData final : public AbsTimerData {
public:
    static TimerData* GetByDelayMillisecond(int id, int64_t curTick, int delayMillisecond, int intervalMillisecond,
                                            TimerHeapHandler<Args...> handler, Args... args) {
        auto* record = ObjPool::Get<TimerData>();
        record->_Fill(id, curTick, delayMillisecond, intervalMillisecond);
        record->_handler = std::move(handler);
        record->_args = std::tuple<Args...>(std::move(args)...);
        return record;
    }

    void OnRemove() override { ObjPool::Reuse(static_cast<TimerData*>(this)); }

    void OnReuse() override {
        ClearData();
        AbsTimerData::OnReuse();
    }

    void Execute() override {
        if (!_handler) return;
        ++_executing;
        struct Finish {
            TimerData& record;
            ~Finish() {
                if (--record._executing == 0 && record._clearWhenDone) record.ClearData();
            }
        } finish{*this};
        std::apply(_handler, _args);
    }

    void ClearData() override {
        if (_executing > 0) {
            // The callback that is running may be the one that cancels it: it must outlive its own call.
            _clearWhenDone = true;
            return;
        }
        _clearWhenDone = false;
        _handler = nullptr;
        _args = {};
    }

private:
    TimerHeapHandler<Args...> _handler;
    std::tuple<Args...> _args;
    int _executing = 0;
    bool _clearWhenDone = false;
};

/// Runs callbacks after a delay, once or at a fixed interval, on the time of its ticker. Main thread only.
class TimerHeap {
public:
    enum class TimerType { Server, Logic, Business };

    /// On the UTC ticker until another is set.
    explicit TimerHeap(TimerType type);

    void timeTicker(const ITimeTicker* ticker) { _timeTicker = ticker; }

    /// Returns an id that is never 0. The timer first runs at the first `Update` later than `delayMillisecond`
    /// from now, never within the call that adds it; with a positive interval it then repeats, and a late repeating
    /// timer runs once per missed interval. A negative delay or interval throws, and nothing is added.
    template <class Handler, class... Args>
    int AddDelayTimer(int delayMillisecond, int intervalMillisecond, Handler&& handler, Args&&... args) {
        _CheckArguments(delayMillisecond, intervalMillisecond);
        const int id = uid();
        return _DoAddTimer(TimerData<std::decay_t<Args>...>::GetByDelayMillisecond(
            id, _timeTicker->NowTick(), delayMillisecond, intervalMillisecond,
            TimerHeapHandler<std::decay_t<Args>...>(std::forward<Handler>(handler)), std::forward<Args>(args)...));
    }

    /// Cancels at once: the callback and its arguments are released (once it returns, if it is running), and it
    /// never runs again. An id without a live timer, 0 included, is ignored.
    void RemoveTimer(int timerId);

    /// Runs every timer that is due by one reading of the ticker. A callback that throws leaves at once; the other
    /// due timers run at the next update.
    void Update();

    /// Hands out the next id.
    int uid();
    /// How many records the heap holds, cancelled ones included.
    int count() const { return _timers.count(); }

private:
    static void _CheckArguments(int delayMillisecond, int intervalMillisecond);
    int _DoAddTimer(AbsTimerData* data);

    [[maybe_unused]] TimerType _type;
    uint32_t _uid = 0;
    ReusableBinaryHeap<AbsTimerData> _timers{32};
    const ITimeTicker* _timeTicker = nullptr;
};

/// The one global timer service, on the UTC ticker: real time, which a pause does not hold.
class StaticTimerHeap {
public:
    template <class Handler, class... Args>
    static int AddMillisecondTimer(int delayMillisecond, int intervalMillisecond, Handler&& handler, Args&&... args) {
        return _Heap().AddDelayTimer(delayMillisecond, intervalMillisecond, std::forward<Handler>(handler),
                                     std::forward<Args>(args)...);
    }
    static void RemoveTimer(int timerId) { _Heap().RemoveTimer(timerId); }
    /// Called once a frame by the entry object.
    static void Update() { _Heap().Update(); }
    /// Timers held, cancelled ones not yet dropped included.
    static int count() { return _Heap().count(); }

private:
    static TimerHeap& _Heap();
};

}  // namespace stage
