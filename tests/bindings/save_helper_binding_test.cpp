#include <gmock/gmock.h>

#include "base/util/save_helper.h"
#include "shell/services/lua_mgr.h"
#include "shell/support/script_package.h"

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
    Run(R"(
        SaveHelper.Save("volume", 0.5) SaveHelper.Save("name", "Ada") SaveHelper.SaveLocal("u1", "level", 3)
        assert(SaveHelper.GetFloat("volume") == 0.5 and SaveHelper.GetString("name") == "Ada")
        assert(SaveHelper.GetInt("missing", 7) == 7 and SaveHelper.GetString("missing") == "")
        assert(SaveHelper.GetLocalInt("u1", "level") == 3 and SaveHelper.GetLocalInt("u2", "level") == 0)
    )");
    EXPECT_EQ(SaveHelper::GetString("name"), "Ada");
}

TEST_F(SaveHelperBindingTest, AnyOtherArgumentCountNamesTheFunction) {
    for (const char* call : {"Save()", "Save('a', 1, 2)", "Save('a', true)", "GetInt()", "GetInt('a', 1, 2)",
                             "GetFloat()", "GetString('a', 'b', 'c')", "SaveLocal('u', 'f')", "GetLocalInt('u')",
                             "GetLocalFloat('u', 'f', 1, 2)", "GetLocalString()"}) {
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

}  // namespace
}  // namespace stage
