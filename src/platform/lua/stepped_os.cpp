#include "platform/lua/stepped_os.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/engine/clock.h"

extern "C" int luaopen_socket_core(lua_State* L);

namespace stage {
namespace {

double SteppedSeconds() {
    return std::floor(std::chrono::duration<double>(Clock::UtcNow()).count());
}

// A field of os.time's date table, as the base library reads it: `missing` when absent, or an error for a required one.
int DateField(lua_State* L, const char* key, int missing) {
    lua_getfield(L, 1, key);
    const bool absent = !lua_isnumber(L, -1);
    const int value = absent ? missing : static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    if (absent && missing < 0) luaL_error(L, "field '%s' missing in date table", key);
    return value;
}

// os.time(): the clock's date; os.time(t): the date `t` read as UTC rather than as the device's local time, whatever
// its summer time (the table's isdst is not read).
int SteppedTime(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushnumber(L, SteppedSeconds());
        return 1;
    }
    luaL_checktype(L, 1, LUA_TTABLE);
    std::tm parts{};
    parts.tm_sec = DateField(L, "sec", 0);
    parts.tm_min = DateField(L, "min", 0);
    parts.tm_hour = DateField(L, "hour", 12);
    parts.tm_mday = DateField(L, "day", -1);
    parts.tm_mon = DateField(L, "month", -1) - 1;
    parts.tm_year = DateField(L, "year", -1) - 1900;
    const std::time_t seconds = timegm(&parts);
    if (seconds == static_cast<std::time_t>(-1)) {
        lua_pushnil(L);
    } else {
        lua_pushnumber(L, static_cast<double>(seconds));
    }
    return 1;
}

// os.date(format, time): always in UTC, and of the clock's date when no time is given.
int SteppedDate(lua_State* L) {
    const bool now = lua_isnoneornil(L, 2);
    size_t length = 0;
    const char* format = luaL_optlstring(L, 1, "%c", &length);
    lua_pushvalue(L, lua_upvalueindex(1));
    if (length > 0 && format[0] == '!') {
        lua_pushvalue(L, 1);
    } else {
        lua_pushliteral(L, "!");
        lua_pushlstring(L, format, length);
        lua_concat(L, 2);
    }
    if (now) {
        lua_pushnumber(L, SteppedSeconds());
    } else {
        lua_pushvalue(L, 2);
    }
    lua_call(L, 2, 1);
    return 1;
}

// os.clock(): the seconds the run has taken, on the engine's clock.
int SteppedClock(lua_State* L) {
    lua_pushnumber(L, Clock::realTime());
    return 1;
}

// socket.gettime(): the clock's date in seconds, with their fraction.
int SteppedGetTime(lua_State* L) {
    lua_pushnumber(L, std::chrono::duration<double>(Clock::UtcNow()).count());
    return 1;
}

void Replace(lua_State* L, const char* name, lua_CFunction function) {
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, function, 1);
    lua_setfield(L, -2, name);
}

}  // namespace

void StepOsClock(lua_State* L) {
    if (!Clock::isStepped()) return;
    lua_getglobal(L, "os");
    if (lua_istable(L, -1)) {
        Replace(L, "time", SteppedTime);
        Replace(L, "date", SteppedDate);
        Replace(L, "clock", SteppedClock);
    }
    lua_pop(L, 1);
}

int OpenSocketCore(lua_State* L) {
    const int results = luaopen_socket_core(L);
    if (Clock::isStepped() && results > 0 && lua_istable(L, -1)) {
        lua_pushcfunction(L, SteppedGetTime);
        lua_setfield(L, -2, "gettime");
    }
    return results;
}

}  // namespace stage
