/*
 * Runs the Lua scripts of the source tree in a started VM and checks that vectors handed over from
 * C++ have the arithmetic those scripts work with.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/lua/lua_test.h"
#include "platform/util/file.h"

namespace stage {
namespace {

class BridgeTest : public LuaTest {
protected:
    BridgeTest() {
        // A missing script is reported as nullopt, not as an exception.
        lua.SetScriptReader([](std::string_view name) -> std::optional<std::string> {
            const auto path = std::filesystem::path(STAGE_SOURCE_DIR) / "lua" / name;
            if (!std::filesystem::exists(path)) return std::nullopt;
            return ReadFile(path);
        });
        lua.Start();
        // Taking the start message also empties the list of infos, so it does not reach later
        // checks.
        EXPECT_THAT(TakeInfos(), testing::ElementsAre("Lua VM starting"));
    }
};

TEST_F(BridgeTest, VectorsFromCppHaveArithmetic) {
    SetGlobal("a", Vec3(1, 2, 3));
    SetGlobal("b", Vec2(3, 4));
    Run(R"(
        assert(tostring(a + Vector3.New(1, 1, 1)) == '(2, 3, 4)' and a * 2 == Vector3.New(2, 4, 6))
        assert(b:Magnitude() == 5 and (-b).x == -3 and b:Normalize():Distance(Vector2.New(0.6, 0.8)) < 1e-6)
        assert(Vector3.New():Normalize() == Vector3.New(0, 0, 0) and a:Dot(a) == 14)
    )");
    EXPECT_EQ(Eval<Vec3>("a - Vector3.New(1, 0, 0)"), Vec3(0, 2, 3));
}

}  // namespace
}  // namespace stage
