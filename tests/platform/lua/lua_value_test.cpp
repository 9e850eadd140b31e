/*
 * Checks how values convert between C++ and Lua in both directions, and which ones are refused.
 * SetGlobal or Eval stores a value in the Lua global __result, and the fixture's __get returns it
 * through Invoke, so it is the conversion of call results that reads it. The global persists
 * between steps, and some expressions read what an earlier step left there.
 */
#include "platform/lua/lua_value.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "platform/lua/lua_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

enum class Layer { Billboard = 1, Popup = 6 };

class LuaValueTest : public LuaTest {
protected:
    /// Pushes the value, hands it to Lua and back, and reads it again.
    template <class T>
    T RoundTrip(const T& value) {
        SetGlobal("__result", value);
        return lua.Invoke<T>("__get");
    }
    template <class T>
    std::string Refusal(const std::string& expression) {
        // Errors raised by the expression itself land here as well, so callers match the wording
        // of the conversion error.
        try {
            Eval<T>(expression);
        } catch (const LuaError& error) {
            return error.what();
        }
        return "no error";
    }
};

TEST_F(LuaValueTest, NumbersTruncateAndSaturateAsIntegers) {
    // Fractions drop toward zero, NaN (0/0) gives 0, and values out of range, infinities included,
    // stop at the nearest limit.
    const std::pair<const char*, int> cases[] = {
        {"2.9", 2},
        {"-2.9", -2},
        {"0/0", 0},
        {"1e300", std::numeric_limits<int>::max()},
        {"-1/0", std::numeric_limits<int>::min()},
    };
    for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval<int>(expression), expected) << expression;
    EXPECT_EQ(Eval<uint8_t>("300"), 255);
    EXPECT_EQ(Eval<Layer>("6"), Layer::Popup);
    EXPECT_TRUE(std::isnan(Eval<float>("0/0")));
    EXPECT_EQ(Eval<std::chrono::milliseconds>("1500.7"), std::chrono::milliseconds(1500));
    EXPECT_EQ(RoundTrip(Layer::Billboard), Layer::Billboard);
    SetGlobal("__result", std::chrono::milliseconds(1700000000123));
    // The right side is evaluated before __result is replaced, so it still sees the number; the
    // last three digits show that no milliseconds were lost.
    EXPECT_EQ(Eval<std::string>("type(__result) .. math.fmod(__result, 1000)"), "number123");
}

TEST_F(LuaValueTest, SixtyFourBitIntegersKeepAllTheirBits) {
    // Needs 63 bits, more than the 53 that a double holds, so a detour through a plain Lua number
    // would change it.
    const int64_t big = 0x7123456789abcdefLL;
    EXPECT_EQ(RoundTrip(big), big);
    EXPECT_EQ(RoundTrip(int64_t{-1}), -1);
    EXPECT_EQ(RoundTrip(~uint64_t{0}), ~uint64_t{0});
    SetGlobal("Big", big);
    EXPECT_EQ(Eval<std::string>("tostring(Big + 1)"), "8152436061464415728LL");
    EXPECT_EQ(Eval<int64_t>("2^40"), int64_t{1} << 40);
    // A plain negative number stops at the unsigned minimum instead of wrapping to a huge value.
    EXPECT_EQ(Eval<uint64_t>("-1"), 0u);
    EXPECT_THAT(Refusal<int64_t>("'12'"), HasSubstr("int64 expected, got string"));
}

TEST_F(LuaValueTest, StringsAndByteBuffersKeepEmbeddedZeros) {
    // The explicit length matters: without it the string would end at the first zero.
    const std::string text("a\0b", 3);
    EXPECT_EQ(RoundTrip(text), text);
    EXPECT_EQ(Eval<std::string>("#__result"), "3");
    const std::vector<uint8_t> bytes = {0, 255, 0, 7};
    EXPECT_EQ(RoundTrip(bytes), bytes);
    EXPECT_EQ(Eval<std::string>("12"), "12");
    EXPECT_THAT(Refusal<std::string>("{}"), HasSubstr("string expected, got table"));
    EXPECT_THAT(Refusal<bool>("nil"), HasSubstr("boolean expected, got nil"));
}

TEST_F(LuaValueTest, VectorsAndColoursAreTablesOfFields) {
    EXPECT_EQ(RoundTrip(Vec3(1, 2, 3)), Vec3(1, 2, 3));
    EXPECT_EQ(RoundTrip(Vec2(1, -2)), Vec2(1, -2));
    // A missing z reads as 0 and, further down, a missing alpha as 1, while a missing y is
    // refused.
    EXPECT_EQ(Eval<Vec3>("{x = 1, y = 2}"), Vec3(1, 2, 0));
    SetGlobal("__result", Vec3(4, 5, 6));
    EXPECT_EQ(Eval<float>("__result.x + __result.z"), 10);
    const Color color{0.5f, 0.25f, 1, 0.75f};
    EXPECT_EQ(RoundTrip(color).a, 0.75f);
    EXPECT_EQ(Eval<Color>("{r = 1, g = 0, b = 0}").a, 1);
    EXPECT_THAT(Refusal<Vec3>("{x = 1}"), HasSubstr("Vector3 expected, got table without a number in y"));
    EXPECT_THAT(Refusal<Vec2>("5"), HasSubstr("Vector2 expected, got number"));
}

TEST_F(LuaValueTest, ListsMapsAndOptionalsAreTables) {
    EXPECT_THAT(RoundTrip(std::vector<int>{3, 1, 2}), ElementsAre(3, 1, 2));
    EXPECT_THAT(Eval<std::vector<std::string>>("{'a', 'b'}"), ElementsAre("a", "b"));
    const std::map<std::string, int> map = {{"one", 1}, {"two", 2}};
    EXPECT_EQ(RoundTrip(map), map);
    EXPECT_THAT((Eval<std::map<int, std::string>>("{[1] = 'a', [5] = 'e'}")), ElementsAre(Pair(1, "a"), Pair(5, "e")));
    EXPECT_EQ(Eval<std::optional<int>>("nil"), std::nullopt);
    EXPECT_EQ(Eval<std::optional<int>>("4"), 4);
    // One bad element refuses the whole list, and the message names the list's type rather than
    // the element.
    EXPECT_THAT(Refusal<std::vector<int>>("{1, 'x'}"), HasSubstr("integer[] expected, got table"));
    EXPECT_THAT((Refusal<std::map<std::string, int>>("{a = true}")), HasSubstr("table<string, integer> expected"));
}

TEST_F(LuaValueTest, FunctionsBecomeCallbacks) {
    auto add = Eval<std::function<int(int, int)>>("function(a, b) return a + b end");
    EXPECT_EQ(add(2, 3), 5);
    // Level 0 keeps error from adding a position, so the text arrives unchanged.
    auto fail = Eval<std::function<void(std::string)>>("function(text) error(text, 0) end");
    EXPECT_THAT([&] { fail("thrown"); }, testing::ThrowsMessage<LuaError>("thrown"));
    EXPECT_FALSE(Eval<std::function<void()>>("nil"));
    EXPECT_THAT(Refusal<LuaFunction>("1"), HasSubstr("function expected, got number"));
}

TEST_F(LuaValueTest, CppCallbacksCanBeCalledFromLuaAndComeBackAsThemselves) {
    int calls = 0;
    SetGlobal("Host", std::function<int(int, const std::string&)>([&](int n, const std::string& text) {
                  calls += n;
                  return static_cast<int>(text.size());
              }));
    EXPECT_EQ(Eval<int>("Host(2, 'abc')"), 3);
    EXPECT_EQ(calls, 2);
    // The refused call must not reach the body: calls ends at 7, which is 2 from the first call
    // and 5 from back.
    EXPECT_THAT(ErrorOf("Host('x', 'y')"), HasSubstr("bad argument #1 to a C++ callback (integer expected"));
    EXPECT_EQ(Eval<std::string>("getmetatable(Host)"), "function");
    auto back = Eval<std::function<int(int, const std::string&)>>("Host");
    EXPECT_EQ(back(5, ""), 0);
    EXPECT_EQ(calls, 7);
    EXPECT_TRUE(Eval<LuaHostCallback<int(int, const std::string&)>>("Host").function);
    EXPECT_THAT(Refusal<LuaHostCallback<void()>>("Host"), HasSubstr("function expected, got userdata"));
    EXPECT_THAT(Refusal<LuaHostCallback<void()>>("print"), HasSubstr("function expected, got function"));
    // __result holds print by now, so Host is the last global naming the callback, and the cycle
    // may finalize it while the VM is still open.
    Run("Host = nil collectgarbage()");
}

}  // namespace
}  // namespace stage
