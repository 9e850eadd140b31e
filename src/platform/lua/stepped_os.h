#pragma once

#include <lua.hpp>

namespace stage {

/// In a stepped run, points `os.time`, `os.date` and `os.clock` at the engine's clock, in UTC, so that a script
/// reading the date or the time of day runs the same whatever the device's clock and time zone. Unstepped, it leaves
/// them alone.
void StepOsClock(lua_State* L);

/// Opens the socket library; in a stepped run its `gettime` reads the engine's clock.
int OpenSocketCore(lua_State* L);

}  // namespace stage
