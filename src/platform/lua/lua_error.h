#pragma once

#include <string>

#include "platform/util/error.h"

namespace stage {

/// A Lua error that reached C++: the Lua message, and the Lua traceback as the trace.
class LuaError : public Error {
public:
    LuaError(const std::string& message, std::string traceback) : Error(message, std::move(traceback)) {}
};

/// A value from Lua that a conversion refused. The binding that was called completes the message with its own name
/// and the parameter's; a host call into Lua reports it as a bad result.
class LuaConversionError : public Error {
public:
    LuaConversionError(std::string expected, std::string given);

    const std::string& expected() const { return _expected; }
    const std::string& given() const { return _given; }

    int argument = 0;  // the position of the refused argument, self not counted; set on its way out

private:
    std::string _expected;
    std::string _given;
};

}  // namespace stage
