/*
 * Keeps two client clocks and an estimate of server time in one shared `TimeState`. `Init` builds
 * the clocks and registers the heartbeat handler, so `SetConnection` has to come first for
 * heartbeats to arrive. A heartbeat may set a new anchor, and `Update` then adds the real time
 * elapsed since that anchor. Getters return stored values, so server time moves only when `Update`
 * or a synchronisation runs.
 */
#include "base/time/time_mgr.h"

#include <cstdlib>
#include <memory>

#include "base/event/event_mgr.h"
#include "base/time/timer_heap.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

struct TimeState {
    TimeMgrConnection connection;
    bool _isInit = false;
    int _timerId = 0;
    // Part of the anchor, with `_serverSyncMillisecond` and `_serverTimeSinceStartUpDiff`: the
    // three change together, at a synchronisation.
    int _serverSyncSecond = 0;
    int64_t _serverSyncMillisecond = 0;
    int _serverTimeZone = 0;
    int _serverSecond = 0;
    int64_t _serverMillisecond = 0;
    // The real client clock's reading at the last synchronisation, not a difference between two
    // clocks.
    int64_t _serverTimeSinceStartUpDiff = 0;
    std::unique_ptr<ITimeProvider> _stageTimeSinceStartup;
    std::unique_ptr<IRealTimeProvider> _realStageTimeSinceStartup;
    int64_t _clientUnixUtcDateTime = 0;
};

TimeState& State() {
    return Immortal<TimeState>();
}

// The engine's real time since start-up, as whole milliseconds of a single-precision reading.
int64_t StartupMilliseconds() {
    const auto seconds = static_cast<float>(Clock::realTime());
    return static_cast<int64_t>(seconds * 1000.0f);
}

}  // namespace

void TimeMgr::SetConnection(TimeMgrConnection connection) {
    State().connection = std::move(connection);
}

void TimeMgr::Init() {
    auto& state = State();
    Clock::SetTimeScale(1);
    Clock::SetFixedStep(0.1f);
    state._clientUnixUtcDateTime = 0;
    state._stageTimeSinceStartup = std::make_unique<TimeProvider>(StartupMilliseconds());
    state._realStageTimeSinceStartup = std::make_unique<RealTimeProvider>(StartupMilliseconds());
    // Comes last because a heartbeat stores `realClientStartup()` in the anchor, which reads 0
    // until the real clock exists.
    if (state.connection.registerHeartBeat) state.connection.registerHeartBeat(&TimeMgr::_OnSysHeartBeat);
}

void TimeMgr::Update() {
    auto& state = State();
    if (!state._isInit) return;
    // With an anchor of 1000050 ms taken at client time 5000, a reading of 7500 gives 1002550 ms,
    // so second 1002.
    state._serverMillisecond = state._serverSyncMillisecond + (realClientStartup() - state._serverTimeSinceStartUpDiff);
    state._serverSecond = static_cast<int>(state._serverMillisecond / 1000);
}

void TimeMgr::OnPause() {
    if (auto& clock = State()._stageTimeSinceStartup) clock->OnPause();
}

void TimeMgr::OnResume() {
    if (auto& clock = State()._stageTimeSinceStartup) clock->OnResume();
}

// The last server time stays readable but stands still. Clearing `_isInit` also makes the next
// heartbeat synchronise however small its difference.
void TimeMgr::OnLogoutGame(int) {
    auto& state = State();
    state._isInit = false;
    StaticTimerHeap::RemoveTimer(state._timerId);
    state._timerId = 0;
}

int64_t TimeMgr::clientStartup() {
    const auto& clock = State()._stageTimeSinceStartup;
    return clock ? clock->NowMillisecond() : 0;
}

int64_t TimeMgr::realClientStartup() {
    const auto& clock = State()._realStageTimeSinceStartup;
    return clock ? clock->NowMillisecond() : 0;
}

int TimeMgr::serverTimeZone() {
    return State()._serverTimeZone;
}

int64_t TimeMgr::serverMillisecond() {
    return State()._serverMillisecond;
}

int TimeMgr::serverSecond() {
    return State()._serverSecond;
}

int64_t TimeMgr::clientUnixUtcDateTime() {
    return State()._clientUnixUtcDateTime;
}

void TimeMgr::_OnSysHeartBeat(const ServerHeartBeat& body) {
    auto& state = State();
    // A heartbeat without a zone keeps the previous one. The cast keeps the low 32 bits, so
    // 4294967295 is read as -1.
    if (body.timeZone) state._serverTimeZone = static_cast<int>(static_cast<uint32_t>(*body.timeZone));
    _OnSyncServerTime(static_cast<int>(static_cast<uint32_t>(body.serverTimeTick)));
    // Every heartbeat gets its own reply; only the latest can be cancelled.
    state._timerId = StaticTimerHeap::AddMillisecondTimer(SYNC_TIME, 0, &TimeMgr::_OnHeartBeatReq);
    EventMgr::Notify(EventServerHeartBeat, state._serverSyncSecond, state._serverTimeZone);
}

void TimeMgr::_OnSyncServerTime(int serverTimeStamp) {
    auto& state = State();
    const int64_t difference = static_cast<int64_t>(serverTimeStamp) - state._serverSecond;
    // With 1000 carried forward, a heartbeat of 1001 leaves the anchor alone, while 1002 or 998
    // replaces it.
    if (state._isInit && std::abs(difference) < DELAY_ERROR) return;
    const int latency = state.connection.getLatency ? state.connection.getLatency() : 50;
    state._serverSyncSecond = serverTimeStamp;
    // Latency goes into the milliseconds only: second 1000 with the default 50 gives 1000050.
    state._serverSyncMillisecond = static_cast<int64_t>(serverTimeStamp) * 1000 + latency;
    state._serverSecond = state._serverSyncSecond;
    state._serverMillisecond = state._serverSyncMillisecond;
    state._serverTimeSinceStartUpDiff = realClientStartup();
    state._isInit = true;
}

void TimeMgr::_OnHeartBeatReq() {
    auto& state = State();
    state._timerId = 0;
    if (state.connection.sendHeartBeatReply) state.connection.sendHeartBeatReply();
}

}  // namespace stage
