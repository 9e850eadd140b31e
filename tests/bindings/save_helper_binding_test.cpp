/*
 * Checks that scripts can store and read numbers and texts through SaveHelper, both shared and per
 * user, and that wrong calls end in Lua errors that name the function. Run executes code that must
 * succeed, with Lua asserts inside it. Code that must fail goes through the global `fails`, whose
 * pcall turns the error into a returned text. Some tests then read SaveHelper from C++ to see what
 * was really stored.
 */
#include <gmock/gmock.h>

#include "base/util/save_helper.h"
#include "services/lua_mgr.h"
#include "services/support/script_package.h"

namespace stage {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

class SaveHelperBindingTest : public ScriptPackageTest {
protected:
    SaveHelperBindingTest() {
        Script("main.lua", "function fails(code) local ok, message = pcall(loadstring(code)) return message end");
        StartLua();
    }
    void Run(const std::string& code) { LuaMgr::Instance()->lua()->Run(code, "=test"); }
};

TEST_F(SaveHelperBindingTest, ScriptsKeepNumbersAndTextsSharedAndPerUser) {
    // 0.5 is exact in binary, so == holds even after a trip through a float. User u2 has saved no
    // level and gets 0, although u1 has 3 under the same field.
    Run(R"(
        SaveHelper.Save("volume", 0.5) SaveHelper.Save("name", "Ada") SaveHelper.SaveLocal("u1", "level", 3)
        assert(SaveHelper.GetFloat("volume") == 0.5 and SaveHelper.GetString("name") == "Ada")
        assert(SaveHelper.GetInt("missing", 7) == 7 and SaveHelper.GetString("missing") == "")
        assert(SaveHelper.GetLocalInt("u1", "level") == 3 and SaveHelper.GetLocalInt("u2", "level") == 0)
    )");
    EXPECT_EQ(SaveHelper::GetString("name"), "Ada");
}

TEST_F(SaveHelperBindingTest, AnyOtherArgumentCountNamesTheFunction) {
    // Save('a', true) has a valid count, but a boolean is neither a number nor a text, so it ends
    // in the same message.
    for (const char* call : {"Save()", "Save('a', 1, 2)", "Save('a', true)", "GetInt()", "GetInt('a', 1, 2)",
                             "GetFloat()", "GetString('a', 'b', 'c')", "SaveLocal('u', 'f')", "GetLocalInt('u')",
                             "GetLocalFloat('u', 'f', 1, 2)", "GetLocalString()"}) {
        // Takes the characters before the parenthesis: "GetInt('a', 1, 2)" gives "GetInt". Each
        // entry must therefore contain a '('.
        const std::string name(call, std::string_view(call).find('('));
        EXPECT_THAT(LuaMgr::Instance()->Invoke<std::string>("fails", std::string("SaveHelper.") + call),
                    EndsWith("invalid arguments to method: SaveHelper." + name))
            << call;
    }
}

TEST_F(SaveHelperBindingTest, HostileArgumentsAreLuaErrors) {
    for (const char* code : {"SaveHelper.Save()", "SaveHelper.Save('a', {})", "SaveHelper.GetInt({})",
                             "SaveHelper.SaveLocal('u', 'f')", "SaveHelper.GetLocalString(nil, 'f')"}) {
        EXPECT_THAT(LuaMgr::Instance()->Invoke<std::string>("fails", code), HasSubstr("SaveHelper.")) << code;
    }
}

// Ids and keys are Lua strings: a number there is the binding's argument error, and nothing is written under its
// digits. Number defaults are Lua numbers; a value may be a number or a text.
TEST_F(SaveHelperBindingTest, IdsAndKeysMustBeStrings) {
    // Lua's own string conversion accepts numbers, and its number conversion accepts '7', so these
    // refusals depend on the binding checking the exact type of each argument.
    const std::pair<const char*, const char*> cases[] = {
        {"SaveHelper.Save(1, 2)", "bad argument #1 'field' to 'SaveHelper.Save' (string expected, got number)"},
        {"SaveHelper.Save(1, 'x')", "bad argument #1 'field' to 'SaveHelper.Save' (string expected, got number)"},
        {"SaveHelper.GetInt(1)", "bad argument #1 'field' to 'SaveHelper.GetInt' (string expected, got number)"},
        {"SaveHelper.GetFloat(1, 2)", "bad argument #1 'field'"},
        {"SaveHelper.GetInt('k', '7')", "bad argument #2 'defVal' to 'SaveHelper.GetInt' (integer expected"},
        {"SaveHelper.SaveLocal(7, 'f', 1)", "bad argument #1 'userId' to 'SaveHelper.SaveLocal' (string expected"},
        {"SaveHelper.SaveLocal('u', 7, 'x')", "bad argument #2 'field' to 'SaveHelper.SaveLocal' (string expected"},
        {"SaveHelper.GetLocalString(7, 'f')", "bad argument #1 'userId'"},
        {"SaveHelper.GetLocalFloat('u', 'f', 'x')", "bad argument #3 'defVal'"},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_THAT(LuaMgr::Instance()->Invoke<std::string>("fails", code), HasSubstr(message)) << code;
    }
    // The defaults come back only if the refused calls wrote nothing: Save(1, 2) kept under "1"
    // would give 2 here, not -1.
    EXPECT_EQ(SaveHelper::GetFloat("1", -1), -1);
    EXPECT_EQ(SaveHelper::GetString("1", "none"), "none");
    EXPECT_EQ(SaveHelper::GetLocalFloat("7", "f", -1), -1);
    // The text '12' looks like a number but must be stored as text, or GetLocalString would not
    // return it.
    Run("SaveHelper.Save('k', 2) SaveHelper.SaveLocal('u', 'n', '12') assert(SaveHelper.GetLocalString('u', 'n') == "
        "'12')");
    EXPECT_EQ(SaveHelper::GetFloat("k"), 2);
}

}  // namespace
}  // namespace stage
