#pragma once

#include <chrono>

#include "platform/lua/lua_ref.h"

namespace stage {

/// The timed Lua tick: the one update function that the scripts register is called every 50 ms of the pausable
/// client clock, with the time at which each call was due. Times are 64-bit milliseconds. Main thread only.
class LuaOptimizeTimer {
public:
    static constexpr std::chrono::milliseconds INTERVAL{50};
    /// Behind by this much or more, every missed call is made in one frame; less, one call a frame.
    static constexpr std::chrono::milliseconds CATCH_UP{150};

    /// Replaces the function and restarts the schedule from now: the first call comes in the next Tick.
    static void Init(LuaFunction func);
    /// The pausable client clock.
    static std::chrono::milliseconds nowTime();

    /// Called once a frame, after the frame's updates. A Lua error throws, and the failed call is made again at the
    /// next Tick.
    static void Tick();
};

}  // namespace stage
