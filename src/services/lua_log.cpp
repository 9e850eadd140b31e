#include "services/lua_log.h"

#include "base/util/log.h"

namespace stage {

void LuaLog::Dbg(std::string_view varLog) {
    Log::Dbg("[Lua] {0}", varLog);
}

void LuaLog::Info(std::string_view varLog) {
    Log::Info("[Lua] {0}", varLog);
}

void LuaLog::Warn(std::string_view varLog) {
    Log::Warn("[Lua] {0}", varLog);
}

void LuaLog::Err(std::string_view varLog, std::string_view stack) {
    Log::Err("[Lua] {0}{1}", varLog, stack);
}

}  // namespace stage
