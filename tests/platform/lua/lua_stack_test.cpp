/*
 * Compares two ways of reading the arguments of a C function: directly from the VM's stack, using
 * a learned memory layout, and through the Lua API. Read writes down both for each argument, and
 * the two lists must match for many kinds of value. Another test spoils the layout field by field
 * and expects it to be refused, after which the API alone serves. Lastly, a set of bound functions
 * runs in both modes and must give the same results and error texts.
 */
#include "platform/lua/lua_stack.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "platform/lua/lua_test.h"

namespace stage {
namespace {

using testing::ElementsAreArray;

// What a C function reads of each of its arguments directly, and what the API gives, one line an argument.
std::vector<std::string> readings, apiReadings;

std::string Reading(lua_State* L, int index) {
    std::string line = std::to_string(index) + ":";
    double number = 0;
    if (LuaStack::Number(L, index, number)) {
        // The bits are compared instead of the value, since 0 and -0 are equal as numbers but not
        // in their bits.
        uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        line += " number " + std::to_string(bits);
    }
    std::string_view text;
    if (LuaStack::String(L, index, text)) line += " string " + std::string(text) + "/" + std::to_string(text.size());
    const void* payload = nullptr;
    size_t length = 0;
    if (LuaStack::Userdata(L, index, payload, length)) {
        line += " userdata " + std::to_string(reinterpret_cast<uintptr_t>(payload)) + "/" + std::to_string(length);
    }
    return line;
}

// The same through the API, for the kinds that the direct reads take: a NaN is left to the API.
std::string ApiReading(lua_State* L, int index) {
    std::string line = std::to_string(index) + ":";
    // The API would take -1 as the last argument, whereas the direct reads accept only positions
    // inside the frame, so positions outside count as holding nothing here too.
    const bool inFrame = index >= 1 && index <= lua_gettop(L);
    const int type = inFrame ? lua_type(L, index) : LUA_TNONE;
    if (type == LUA_TNUMBER && !std::isnan(lua_tonumber(L, index))) {
        const double number = lua_tonumber(L, index);
        uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        line += " number " + std::to_string(bits);
    }
    // Checks the type first because lua_tolstring also converts numbers, and does so in place,
    // which would change the argument being read.
    if (type == LUA_TSTRING) {
        size_t length = 0;
        const char* chars = lua_tolstring(L, index, &length);
        line += " string " + std::string(chars, length) + "/" + std::to_string(length);
    }
    if (type == LUA_TUSERDATA) {
        line += " userdata " + std::to_string(reinterpret_cast<uintptr_t>(lua_touserdata(L, index))) + "/" +
                std::to_string(lua_objlen(L, index));
    }
    return line;
}

int Read(lua_State* L) {
    const int count = lua_gettop(L);
    readings.push_back("count " + std::to_string(LuaStack::Count(L)));
    apiReadings.push_back("count " + std::to_string(count));
    // Runs from one place before the frame to two past its end and skips 0. A call with 4
    // arguments thus adds 8 lines: the count, -1 and 1 to 6.
    for (int index = -1; index <= count + 2; ++index) {
        if (index == 0) continue;
        readings.push_back(Reading(L, index));
        apiReadings.push_back(ApiReading(L, index));
    }
    return 0;
}

// The values are stored with their own count n, since nils in the list make its length unreliable.
// As a raw string it hands \0 to Lua as an escape; a real zero byte would end the chunk early in
// luaL_loadstring. The closing loop repeats the call often enough for a compiled trace to make it
// as well.
constexpr const char* VALUES = R"(
    local read = ...
    local values = {n = 0}
    local function add(...) for i = 1, select("#", ...) do values.n = values.n + 1 values[values.n] = select(i, ...) end end
    add(nil, false, true, 0, -0.0, 1, -1, 0.5, 2^31, -2^31, 2^53, 2^63, 1e308, -1e308, 5e-324, 1 / 0, -1 / 0, 0 / 0)
    add("", "a", "a\0b", string.rep("x", 1000), {}, print, read, coroutine.create(print), newproxy(), 7LL, 8ULL)
    add(-(0 / 0), 1e-308, 4294967296)
    read(unpack(values, 1, values.n))
    coroutine.wrap(function() read(1, "co", newproxy(), 0 / 0) end)()
    for i = 1, 100 do read(i, i + 0.25, "loop", -i) end
)";

// The direct reads give what the API gives for every kind of value, from a call, a coroutine and a compiled loop;
// beside the frame, and for a NaN, they give nothing, and the caller asks the API.
TEST(LuaStackTest, DirectReadsGiveWhatTheApiGives) {
    LuaState lua;
    ASSERT_TRUE(LuaStack::known()) << "this VM's stack could not be checked: every binding reads through the API";
    lua_State* L = lua.state();
    ASSERT_EQ(luaL_loadstring(L, VALUES), 0);
    // Read becomes the chunk's single argument, which the script picks up as `...`.
    lua_pushcfunction(L, Read);
    ASSERT_EQ(lua_pcall(L, 1, 0, 0), 0) << lua_tostring(L, -1);
    EXPECT_THAT(readings, ElementsAreArray(apiReadings));
    EXPECT_GT(readings.size(), 400u);
    // Entry 0 is the count and entry 1 belongs to index -1, so entry n belongs to index n - 1:
    // entry 5 is the fourth value, 0.
    EXPECT_EQ(readings[5], "4: number 0");
    EXPECT_EQ(readings[6], "5: number 9223372036854775808");  // -0
    EXPECT_EQ(readings[19], "18:");                           // NaN: left to the API
    // The length is given because the expected text contains a zero byte: 11 characters of prefix,
    // 3 of string and 2 for "/3".
    EXPECT_EQ(readings[22], std::string("21: string a\0b/3", 16));
}

// A layout that any probe disagrees with is refused, and the bindings read through the API from then on.
TEST(LuaStackTest, ACheckRefusesALayoutThatMisreadsAnyValue) {
    LuaState lua;
    ASSERT_TRUE(LuaStack::known());
    // Kept as a copy, from which each wrong layout is built with a single change, so that a
    // refusal can be put down to that one field.
    const LuaStackLayout right = LuaStack::layout();
    lua_State* L = lua.state();
    EXPECT_TRUE(LuaStack::Check(L, right));
    for (auto wrong :
         {&LuaStackLayout::baseAt, &LuaStackLayout::topAt, &LuaStackLayout::tagShift, &LuaStackLayout::stringCharsAt,
          &LuaStackLayout::stringLengthAt, &LuaStackLayout::userdataPayloadAt, &LuaStackLayout::userdataLengthAt}) {
        for (const int by : {-8, -4, 4, 8}) {
            LuaStackLayout layout = right;
            layout.*wrong += by;
            EXPECT_FALSE(LuaStack::Check(L, layout)) << "off by " << by;
            // A failed check also switches the direct reads off, beyond returning false.
            EXPECT_FALSE(LuaStack::known());
        }
    }
    for (auto wrong : {&LuaStackLayout::stringTag, &LuaStackLayout::userdataTag}) {
        LuaStackLayout layout = right;
        layout.*wrong ^= 1;
        EXPECT_FALSE(LuaStack::Check(L, layout));
    }
    // Both tags are valid on their own here and only their roles are wrong, so the probes must
    // tell a string from a userdata.
    LuaStackLayout swapped = right;
    std::swap(swapped.stringTag, swapped.userdataTag);
    EXPECT_FALSE(LuaStack::Check(L, swapped));
    // The probes must leave nothing on the stack, whether they succeed or fail.
    EXPECT_EQ(lua_gettop(L), LUA_STACK_BASE);

    // A VM made now does not learn again, and its bindings work through the API.
    LuaState later;
    EXPECT_FALSE(LuaStack::known());
    // The list is shared by the tests, so lines from an earlier run have to go.
    readings.clear();
    lua_pushcfunction(later.state(), Read);
    lua_pushnumber(later.state(), 2);
    lua_pushliteral(later.state(), "x");
    lua_call(later.state(), 2, 0);
    // Count still answers, but no direct read gives a value: each index is followed by nothing,
    // even for the number and the string passed in.
    EXPECT_THAT(readings, ElementsAreArray({"count 2", "-1:", "1:", "2:", "3:", "4:"}));
}

struct Calc {};

class Dot : public Object {
public:
    void Place(std::string_view name, float x, float y) { placed = std::string(name) + " " + std::to_string(x + y); }
    void Destroy() { _Retire(); }
    std::string placed;
};

// The bound calls' results and errors, through the direct reads and through the API alone, on hostile arguments.
class BoundCallPaths : public LuaTest {
protected:
    BoundCallPaths() {
        // Add returns a double so that sums beyond the int range come out whole: 2147483647 + 1
        // gives 2147483648. Join takes one text as a string_view, which accepts a number, and one
        // as a LuaString, which refuses it.
        lua.Class<Calc>("Calc")
            .Static("Add", {"a", "b"}, [](int a, int b) { return static_cast<double>(a) + b; })
            .Static(
                "Scale", {"x", "by"}, [](float x, double by) { return x * by; }, 2.0)
            .Static("Join", {"text", "key", "count"},
                    [](std::string_view text, LuaString key, int count) {
                        return std::string(text) + "|" + std::string(key) + "|" + std::to_string(count);
                    })
            .Static("Wide", {"value"}, [](int64_t value) { return static_cast<double>(value); });
        lua.Class<Dot>("Dot").Method("Place", {"name", "x", "y"},
                                     [](Dot& dot, std::string_view name, float x, float y) {
                                         dot.Place(name, x, y);
                                         return dot.placed;
                                     });
        SetGlobal("dot", &_dot);
        // Must be pushed before Destroy, so that Lua holds a handle to a dead object and the calls
        // meet that case.
        SetGlobal("gone", &_gone);
        _gone.Destroy();
        // Each call runs under pcall and its outcome becomes one line of text, so a single string
        // comparison covers them all. table.maxn keeps a nil in the middle in place: {"Add", nil,
        // 1} still passes two arguments.
        Run(R"(
            function Outcomes()
                local out = {}
                local cases = {
                    {"Add", 2, 3}, {"Add", 2.9, -2.9}, {"Add", 1e300, -1e300}, {"Add", 0 / 0, 1 / 0}, {"Add", -1 / 0, -0.0},
                    {"Add", "5", 1}, {"Add", nil, 1}, {"Add", 1}, {"Add", 1, 2, 3}, {"Add", true, 1}, {"Add", {}, 1},
                    {"Add", 2147483647, 1}, {"Add", -2147483648, -1},
                    {"Scale", 1.5}, {"Scale", 1.5, nil}, {"Scale", 0 / 0, 2}, {"Scale", 1 / 0, -1}, {"Scale", "1", 2},
                    {"Join", "a", "b", 1}, {"Join", 5, "b", 1}, {"Join", "a", 5, 1}, {"Join", "a\0b", "", 2^40},
                    {"Join", nil, "b", 1}, {"Join", newproxy(), "b", 1},
                    {"Wide", 5}, {"Wide", 5LL}, {"Wide", "5"},
                    {"Place", dot, "a", 1, 2}, {"Place", dot, "a", 1e300, 0 / 0}, {"Place", gone, "a", 1, 2},
                    {"Place", {}, "a", 1, 2}, {"Place", newproxy(), "a", 1, 2}, {"Place", nil, "a", 1, 2}, {"Place"},
                    {"Place", dot, "a", "1", 2}, {"Place", dot, 1, 2, 3}, {"Place", dot, "a", 1},
                }
                for _, case in ipairs(cases) do
                    local f = Calc[case[1]] or Dot[case[1]]
                    local ok, result = pcall(f, unpack(case, 2, table.maxn(case)))
                    out[#out + 1] = tostring(ok) .. " " .. tostring(result)
                end
                return table.concat(out, "\n")
            end
        )");
    }

    Dot _dot, _gone;
};

TEST_F(BoundCallPaths, TheDirectReadsChangeNoResultNorError) {
    ASSERT_TRUE(LuaStack::known());
    // The direct run has to come first, as UseApiOnly turns the direct reads off for what follows.
    const std::string direct = lua.Invoke<std::string>("Outcomes");
    LuaStack::UseApiOnly();
    const std::string api = lua.Invoke<std::string>("Outcomes");
    EXPECT_EQ(direct, api);
    // Fractions are cut, NaN becomes 0 and large values stop at the int limits. So 2.9 and -2.9
    // add up to 2 - 2 = 0, 1e300 and -1e300 to 2147483647 - 2147483648 = -1, and NaN with infinity
    // to 0 + 2147483647.
    EXPECT_THAT(direct, testing::StartsWith("true 5\ntrue 0\ntrue -1\ntrue 2147483647\ntrue -2147483648\n"));
    EXPECT_THAT(direct, testing::HasSubstr("the Dot is missing or has been destroyed"));
    EXPECT_THAT(direct, testing::HasSubstr("bad self to 'Dot.Place' (Dot expected, got table)"));
    EXPECT_THAT(direct, testing::HasSubstr("bad argument #1 'a' to 'Calc.Add' (integer expected, got string)"));
    EXPECT_THAT(direct, testing::HasSubstr("bad argument #2 'key' to 'Calc.Join' (string expected, got number)"));
    EXPECT_THAT(direct, testing::HasSubstr("wrong number of arguments to 'Calc.Add' (2 expected, got 3)"));
    EXPECT_THAT(direct, testing::HasSubstr("true 5|b|1\n"));
}

}  // namespace
}  // namespace stage
