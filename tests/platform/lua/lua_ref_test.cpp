/*
 * Tests C++ handles to Lua values: when two are equal, how long they keep a value alive, and
 * whether one made inside a coroutine still works afterwards. Values come from globals, the stack
 * or bound calls, and garbage collections show what a handle really holds.
 */
#include "platform/lua/lua_ref.h"

#include <gmock/gmock.h>

#include "platform/lua/lua_test.h"

namespace stage {
namespace {

class LuaRefTest : public LuaTest {
protected:
    template <class Ref>
    Ref Global(const char* name) {
        lua_getglobal(L(), name);
        // The handle is made before the pop, while the value is still on the stack.
        Ref ref(L(), -1);
        lua_pop(L(), 1);
        return ref;
    }

    struct Keeper {};
    LuaFunction _kept;
};

TEST_F(LuaRefTest, ReferencesAreEqualWhenTheyHoldTheSameValue) {
    Run("F = function() end G = function() end Self = setmetatable({}, {__tostring = function() return 'window' end})"
        " Blank = setmetatable({}, {__tostring = function() return '' end})");
    const auto f = Global<LuaFunction>("F");
    LuaFunction copy = f;
    LuaFunction moved = std::move(copy);
    EXPECT_TRUE(moved == f);
    EXPECT_FALSE(Global<LuaFunction>("G") == f);
    // Two empty handles are equal, but an empty one differs from one that holds a function.
    EXPECT_TRUE(LuaFunction() == LuaFunction());
    EXPECT_FALSE(LuaFunction() == f);
    EXPECT_EQ(Global<LuaTable>("Self").ToString(), "window");
    EXPECT_EQ(Global<LuaTable>("Blank").ToString(), "") << "an empty text is a text";
    EXPECT_EQ(Global<LuaRef>("Nothing").ToString(), "nil");
    EXPECT_FALSE(Global<LuaRef>("Nothing"));
}

TEST_F(LuaRefTest, AReferenceKeepsItsValueAliveUntilTheLastCopyGoes) {
    Run("Weak = setmetatable({}, {__mode = 'v'}) Weak[1] = {name = 'kept'}");
    lua_getglobal(L(), "Weak");
    lua_rawgeti(L(), -1, 1);
    auto kept = std::make_unique<LuaTable>(L(), -1);
    // Takes the table and Weak off the stack, so that only the handle keeps the table from being
    // collected.
    lua_pop(L(), 2);
    lua.CollectGarbage();
    EXPECT_EQ(kept->Get<std::string>("name"), "kept");
    kept->Set("count", 3);
    EXPECT_EQ(Eval<int>("Weak[1].count"), 3);
    kept.reset();
    lua.CollectGarbage();
    EXPECT_TRUE(Eval<bool>("Weak[1] == nil"));
}

TEST_F(LuaRefTest, ReferencesMadeInACoroutineServeTheMainState) {
    Run("Saved = nil function Keep(f) Saved = f end");
    lua.Class<Keeper>("Keeper").Static("Keep", {"callback"}, [this](LuaFunction callback) { _kept = callback; });
    // The coroutine has ended by the time the function is called, yet its captured n still gives
    // 5.
    Run("coroutine.wrap(function() local n = 5 Keeper.Keep(function() return n end) end)()");
    EXPECT_EQ(_kept.Invoke<int>(), 5);
    EXPECT_EQ(Eval<LuaTable>("{1, 2, 3}").Length(), 3);
}

}  // namespace
}  // namespace stage
