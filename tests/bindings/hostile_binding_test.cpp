#include <gmock/gmock.h>

#include <string>

#include "platform/lua/lua_state.h"
#include "platform/util/format.h"
#include "shell/services/lua_mgr.h"
#include "shell/support/script_package.h"

namespace stage {
namespace {

/// Calls every function and method that the bindings register with arguments that no script should pass: missing
/// ones, wrong types, NaN and infinities, numbers beyond every integer type, huge strings, foreign userdata, callbacks
/// that throw, and objects of the wrong class in place of self. Each call may fail, as a Lua error; none may crash.
constexpr const char* WALKER = R"(
local boom = function() error("boom") end
local hostile = { n = 23, nil, true, false, "x", "", {}, 0/0, 1/0, -1/0, 1e308, -1e308, 2^63, -2^63, 2147483648,
    -2147483649, -1, 0, 0.5, boom, newproxy(), {x = 0/0, y = 1/0, z = -1/0}, string.rep("\195\169", 5000), {{{}}} }

local function plausible(kind)
    if kind == "integer" or kind == "number" then return 1 end
    if kind == "string" then return "a" end
    if kind == "boolean" then return true end
    if kind:find("fun") then return function() end end
    if kind:find("Vector") then return {x = 0, y = 0, z = 0} end
    return nil
end

calls, failures = 0, 0
function failureCount() return failures end
local function try(f, args, n)
    calls = calls + 1
    local ok = pcall(f, unpack(args, 1, n))
    if not ok then failures = failures + 1 end
end

function walk(members)
    for _, member in ipairs(members) do
        local f = _G[member.class][member.name]
        local width = 0
        for _, overload in ipairs(member.overloads) do width = math.max(width, #overload) end
        local first = member.overloads[1] or {}
        local base = {}
        for i = 1, width do base[i] = plausible(first[i] or "") end
        local selves = member.method and { n = 5, nil, {}, newproxy(), 1, _G[member.class] } or { n = 0 }
        local function each(prefix)
            try(f, prefix, #prefix)
            for h = 1, hostile.n do
                local all = {}
                for i = 1, #prefix do all[i] = prefix[i] end
                for i = 1, width + 1 do all[#prefix + i] = hostile[h] end
                try(f, all, #prefix + width + 1)
                for position = 1, width do
                    local one = {}
                    for i = 1, #prefix do one[i] = prefix[i] end
                    for i = 1, width do one[#prefix + i] = base[i] end
                    one[#prefix + position] = hostile[h]
                    try(f, one, #prefix + width)
                end
            end
        end
        if member.method then
            for s = 1, selves.n do each({ selves[s] }) end
        else
            each({})
        end
    end
end
)";

class HostileBindingTest : public ScriptPackageTest {
protected:
    HostileBindingTest() {
        Script("main.lua", WALKER);
        StartLua();
    }

    /// The registered functions and methods as a Lua table of {class, name, method, overloads = {{types...}}}.
    static std::string Members(const LuaBindingDocs& docs, int* count) {
        std::string list = "return {";
        for (const LuaClassDoc& klass : docs.classes()) {
            for (const LuaMemberDoc& member : klass.members) {
                if (member.kind != LuaMemberDoc::Kind::Method && member.kind != LuaMemberDoc::Kind::Function) continue;
                ++*count;
                list += Format("{{class = \"{0}\", name = \"{1}\", method = {2}, overloads = {{", klass.name,
                               member.name, member.kind == LuaMemberDoc::Kind::Method ? "true" : "false");
                for (const LuaSignatureDoc& overload : member.overloads) {
                    list += "{";
                    for (const LuaParamDoc& param : overload.params) list += "\"" + param.type + "\",";
                    list += "},";
                }
                list += "}},\n";
            }
        }
        return list + "}";
    }
};

TEST_F(HostileBindingTest, EveryBindingRefusesHostileArgumentsWithoutCrashing) {
    LuaState& lua = *LuaMgr::Instance()->lua();
    int count = 0;
    lua.Run("walk((function() " + Members(lua.docs(), &count) + " end)())", "=walk");
    // Callbacks that were kept run now, and throw.
    Advance(std::chrono::seconds(3));

    EXPECT_GT(count, 50) << "the bindings were not all opened";
    EXPECT_GT(LuaMgr::Instance()->Invoke<int>("failureCount"), 0);
    lua.Run("assert(1 + 1 == 2)", "=still alive");
    // What the bindings keep of the walk is released with the VM, as at quit, and nothing runs into it afterwards.
    LuaMgr::Instance()->Dispose();
    Advance(std::chrono::seconds(3));
    TakeErrors();
    TakeWarnings();
}

}  // namespace
}  // namespace stage
