#pragma once

#include <gmock/gmock.h>

#include <string>

#include "platform/lua/lua.h"
#include "support/console_test.h"

namespace stage {

/// A fresh VM; every test ends with its stack as it found it.
class LuaTest : public ConsoleTest {
protected:
    LuaTest() { TakeInfos(); }
    ~LuaTest() override {
        if (lua.isOpen()) {
            EXPECT_EQ(lua_gettop(L()), LUA_STACK_BASE) << "the Lua stack is unbalanced";
        }
    }

    lua_State* L() const { return lua.state(); }
    void Run(const std::string& code) { lua.Run(code, "=test"); }
    /// The message of the error that running `code` gives, or "no error".
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const LuaError& error) {
            return error.what();
        }
        return "no error";
    }
    template <class T>
    T Eval(const std::string& expression) {
        Run("__result = " + expression);
        return lua.Invoke<T>("__get");
    }
    template <class T>
    void SetGlobal(const char* name, const T& value) {
        LuaPush(L(), value);
        lua_setglobal(L(), name);
    }

    LuaState lua;

private:
    // Eval reads its result through a call by name, so that the conversion of results is what is tested.
    struct Getter {
        explicit Getter(LuaState& lua) { lua.Run("function __get() return __result end", "=get"); }
    } _getter{lua};
};

}  // namespace stage
