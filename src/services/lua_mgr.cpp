#include "services/lua_mgr.h"

#include "base/util/log.h"
#include "base/util/res_helper.h"
#include "base/util/sys_ext.h"
#include "platform/lua/lua_bindings.h"
#include "platform/lua/lua_where.h"

namespace stage {

STAGE_COMPONENT(LuaMgr);

void LuaMgr::Init() {
    _lua = std::make_unique<LuaState>();
    _lua->SetScriptReader([this](std::string_view name) { return LoadFile(name); });
    _lua->Start();
    OpenLibs();
    lua_settop(_lua->state(), LUA_STACK_BASE);
    LuaBindings::OpenAll(*_lua);
}

void LuaMgr::OpenLibs() {
    for (const char* module : {"pb", "sproto.core", "lpeg", "bit", "socket.core"}) _lua->Call("require", module);
}

void LuaMgr::DoFile(const std::string& fileName) {
    if (!_lua) throw LuaError("the Lua VM is not running: " + fileName, "");
    _lua->DoFile(fileName);
}

std::optional<std::string> LuaMgr::LoadFile(std::string_view fileName) const {
    constexpr std::string_view suffix = ".lua";
    const auto text = SysExt::EndsWithOpt(fileName, suffix)
                          ? ResHelper::LoadTextBytesBySuffix(_rootPath, fileName, suffix)
                          : ResHelper::LoadTextBytes(_rootPath, fileName);
    return text->GetText();
}

LuaFunction LuaMgr::GetFunction(std::string_view name) {
    return _lua ? _lua->GetFunction(name) : LuaFunction();
}

LuaTable LuaMgr::GetTable(std::string_view name) {
    return _lua ? _lua->GetTable(name) : LuaTable();
}

void LuaMgr::CollectGarbage() {
    if (_lua) _lua->CollectGarbage();
}

void LuaMgr::Dispose() {
    if (!_lua) return;
    try {
        Call("Client.Quit");
    } catch (const LuaError& error) {
        Log::Err<LuaMgr>("Client.Quit failed: {0}\n{1}", error.what(), error.trace());
    }
    _lua.reset();
}

std::string LuaMgr::CallerPlace() {
    const LuaMgr* host = Existing();
    return host && host->lua() ? LuaCallerPlace(host->lua()->state()) : std::string();
}

std::string LuaMgr::stackString(lua_State* L, int n) {
    const int top = lua_gettop(L);
    std::string text;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        if (i > 1) text += "    ";
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        LuaCallNested(L, 1, 1);
        size_t length = 0;
        if (const char* chars = lua_tolstring(L, -1, &length)) text.append(chars, length);
        lua_pop(L, 1);
    }
    if (printTrace) {
        lua_getglobal(L, "debug");
        lua_getfield(L, -1, "traceback");
        LuaCallNested(L, 0, 1);
        text += '\n';
        size_t length = 0;
        if (const char* chars = lua_tolstring(L, -1, &length)) text.append(chars, length);
    }
    lua_settop(L, top);
    return text;
}

}  // namespace stage
