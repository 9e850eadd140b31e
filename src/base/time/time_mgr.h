#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "base/time/time_provider.h"

namespace stage {

/// The server's heartbeat as the clocks read it.
struct ServerHeartBeat {
    int64_t serverTimeTick = 0;
    std::optional<int64_t> timeZone;
};

/// How the clocks reach the server connection, which lies in a later layer: the connection installs it.
struct TimeMgrConnection {
    /// Registers the handler of the server's heartbeat; the first use of the connection, which starts its threads.
    std::function<void(std::function<void(const ServerHeartBeat&)>)> registerHeartBeat;
    /// Queues the client's empty heartbeat reply.
    std::function<void()> sendHeartBeatReply;
    std::function<int()> getLatency;
};

/// The clocks: `clientStartup`, the pausable client clock, and `realClientStartup`, both in milliseconds since the
/// application started; and server time, synchronised by each heartbeat that differs by 2 s or more from the time
/// carried forward on the real clock. Each heartbeat is answered 10000 ms later and raises event 5309 with the second
/// of the last synchronisation and the time zone. Main thread only.
class TimeMgr {
public:
    static constexpr int SYNC_TIME = 10000;
    static constexpr int DELAY_ERROR = 2;
    /// Raised at each server heartbeat with the second of the last synchronisation and the time zone.
    static constexpr int EventServerHeartBeat = 5309;

    static void SetConnection(TimeMgrConnection connection);

    static void Init();
    /// Carries server time forward to now; nothing until the first heartbeat.
    static void Update();
    static void OnPause();
    static void OnResume();
    /// Server time is unsynchronised until the next heartbeat, and the latest pending reply is cancelled.
    static void OnLogoutGame(int type);

    static int64_t clientStartup();
    static int64_t realClientStartup();
    static int serverTimeZone();
    static int64_t serverMillisecond();
    static int serverSecond();
    /// The Unix epoch, in milliseconds: 0.
    static int64_t clientUnixUtcDateTime();

    /// For the connection's dispatch.
    static void _OnSysHeartBeat(const ServerHeartBeat& body);

private:
    static void _OnSyncServerTime(int serverTimeStamp);
    static void _OnHeartBeatReq();
};

}  // namespace stage
