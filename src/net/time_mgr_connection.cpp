// Gives the clocks their way to the connection (see docs/architecture.md).
#include "base/time/time_mgr.h"
#include "net/net_mgr.h"

namespace stage {
namespace {

// The initializer does the work: the lambda runs during static initialization and hands TimeMgr
// its three functions. The value only gives it a place to run.
const bool installed = [] {
    TimeMgr::SetConnection({
        .registerHeartBeat =
            [](std::function<void(const ServerHeartBeat&)> handler) {
                NetMgr::RegisterMsg<SYSTEM_SC_HEARTBEAT>([handler = std::move(handler)](SprotoTypeBase* body) {
                    const auto* heartBeat = dynamic_cast<const SYSTEM_SC_HEARTBEAT::request*>(body);
                    if (!heartBeat) return;
                    ServerHeartBeat read{heartBeat->serverTimeTick(), std::nullopt};
                    // An absent zone stays nullopt, so the handler can tell it from a zone of 0.
                    if (heartBeat->HasTimeZone()) read.timeZone = heartBeat->timeZone();
                    handler(read);
                });
            },
        .sendHeartBeatReply =
            [] {
                // The one reply body, cleared for every reply.
                static SYSTEM_CS_HEARTBEAT::request reply;
                reply.clear();
                // Send takes ownership of its request, so each reply goes out as a new copy and
                // the static one stays here.
                NetMgr::Send<SYSTEM_CS_HEARTBEAT>(std::make_unique<SYSTEM_CS_HEARTBEAT::request>(reply));
            },
        .getLatency = [] { return NetMgr::GetLatency(); },
    });
    return true;
}();

}  // namespace
}  // namespace stage
