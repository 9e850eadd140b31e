/*
 * Checks MultiLangMgr as scripts see it, on language files and a stored language that the fixture
 * supplies. The preference gameLang is set to 1 before Init, and the scripts then expect language
 * 1 with the suffix _cn of the [Chinese] section. Calls that must fail go through `fails`, which
 * hands back the error text.
 */
#include <gmock/gmock.h>

#include "platform/store/preferences_store.h"
#include "services/lua_mgr.h"
#include "services/multi_lang_mgr.h"
#include "services/support/script_package.h"

namespace stage {
namespace {

using testing::HasSubstr;

class MultiLangMgrBindingTest : public ScriptPackageTest {
protected:
    MultiLangMgrBindingTest() {
        maker.Add("text/Setting/Lang/cfg", "[Chinese]\nsuffix=_cn\n").Add("text/Setting/Lang/rescnmapping", "[UI/A]\n");
        Script(
            "main.lua",
            "function fails(code) local ok, message = pcall(loadstring(code)) return ok and 'no error' or message end");
        StartLua();
        PreferencesStore::Default().SetInt("gameLang", 1);
        MultiLangMgr::Init();
    }
};

TEST_F(MultiLangMgrBindingTest, ScriptsAskForTheLanguageAndHostileArgumentsAreLuaErrors) {
    LuaMgr::Instance()->lua()->Run(R"(
        assert(MultiLangMgr.GetCurLangType() == 1 and MultiLangMgr.GetCurrentLang() == 1)
        assert(MultiLangMgr.GetCurrentLangSuffix() == "_cn" and type(MultiLangMgr.DevicesLanguage) == "number")
    )",
                                   "=test");
    for (const char* code : {"MultiLangMgr.GetCurrentLang(1)", "MultiLangMgr.DevicesLanguage = 3",
                             "AdsMgr.ShowRewardedAds()", "AdsMgr.ShowRewardedAds('x')", "AdsMgr.ShowRewardedAds({})"}) {
        // A call that goes through yields 'no error', which contains none of the three words, so
        // it cannot pass for a failure.
        EXPECT_THAT(LuaMgr::Instance()->Invoke<std::string>("fails", code),
                    testing::AnyOf(HasSubstr("MultiLangMgr"), HasSubstr("AdsMgr"), HasSubstr("integer")))
            << code;
    }
}

}  // namespace
}  // namespace stage
