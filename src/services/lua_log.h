#pragma once

#include <string_view>

namespace stage {

/// The log entry points of the scripts: each line begins with "[Lua] ", and an error line carries the stack text
/// that the binding hands over (a line feed and the Lua traceback at the point of the call).
class LuaLog {
public:
    /// Writes only at the debug levels with the settings asset's debug switch on.
    static void Dbg(std::string_view varLog);
    static void Info(std::string_view varLog);
    static void Warn(std::string_view varLog);
    static void Err(std::string_view varLog, std::string_view stack);
};

}  // namespace stage
