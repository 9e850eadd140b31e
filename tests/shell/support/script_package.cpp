#include "shell/support/script_package.h"

#include <string>

#include "platform/assets/package.h"
#include "shell/services/lua_mgr.h"

namespace stage {

ScriptPackageTest::ScriptPackageTest(double step) : EngineTest(step) {
    maker.Add("resources/Internal/Env/env.json", "{}");
}

ScriptPackageTest& ScriptPackageTest::Script(std::string_view name, std::string_view code) {
    maker.Add("text/LuaScript/" + std::string(name), code);
    return *this;
}

void ScriptPackageTest::Mount() {
    Package::Mount(maker.Pack(), maker.dataFolder());
}

void ScriptPackageTest::StartLua() {
    Mount();
    LuaMgr& host = *LuaMgr::Instance();
    host.rootPath("LuaScript");
    host.Init();
    host.DoFile("main.lua");
    TakeInfos();
}

}  // namespace stage
