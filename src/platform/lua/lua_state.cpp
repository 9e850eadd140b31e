#include "platform/lua/lua_state.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/engine/clock.h"
#include "platform/lua/lua_call.h"
#include "platform/lua/lua_callable.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_stack.h"
#include "platform/lua/stepped_os.h"
#include "platform/protobuf/pb_module.h"
#include "platform/sproto/sproto_module.h"
#include "platform/util/console.h"
#include "platform/util/format.h"
#include "platform/util/scope_exit.h"

extern "C" {
int luaopen_lpeg(lua_State* L);
}

namespace stage {
namespace {

constexpr std::string_view MISSING_SCRIPT = "load lua file failed：";

void* Allocate(void* state, void* block, size_t oldSize, size_t size) {
    auto* vm = static_cast<LuaVm*>(state);
    if (size == 0) {
        if (block) vm->heapBytes -= oldSize;
        std::free(block);
        return nullptr;
    }
    void* moved = std::realloc(block, size);
    if (!moved) return nullptr;
    vm->heapBytes += size - (block ? oldSize : 0);
    ++vm->allocations;
    // A script that allocates for long without calling the host would grow without end: past the far mark the VM's
    // own collector runs again, until the next safe point stops it. The write is all that restarting takes, so it may
    // be done from here, even in the middle of a collection step.
    if (vm->heapBytes >= vm->collectLimit && !vm->selfCollecting && !vm->collecting && !vm->collectorStopped && vm->L) {
        vm->selfCollecting = true;
        vm->UpdateCollectDue();
        lua_gc(vm->L, LUA_GCRESTART, 0);
    }
    return moved;
}

// An error outside every protected call would end the process; it becomes an exception instead.
int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    throw LuaError(message ? message : "unprotected Lua error", "");
}

// The text of an error object that is not a string: its __tostring, called within the nesting limit, or its type.
void ErrorText(lua_State* L) {
    LuaVm& vm = LuaVm::Of(L);
    if (vm.callDepth < LUA_MAX_CALL_DEPTH && luaL_getmetafield(L, 1, "__tostring")) {
        lua_pushvalue(L, 1);
        ++vm.callDepth;
        const int status = lua_pcall(L, 1, 1, 0);
        --vm.callDepth;
        if (status == 0 && lua_type(L, -1) == LUA_TSTRING) {
            lua_replace(L, 1);
            return;
        }
        lua_pop(L, 1);
    }
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    lua_replace(L, 1);
}

// Keeps the traceback of the error beside the message, for the protected call to take.
int MessageHandler(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) ErrorText(L);
    luaL_traceback(L, L, nullptr, 1);
    size_t length = 0;
    const char* traceback = lua_tolstring(L, -1, &length);
    LuaVm::Of(L).traceback.assign(traceback, length);
    lua_settop(L, 1);
    return 1;
}

int Store(lua_State* L) {
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

std::optional<std::string> ReadScript(lua_State* L, std::string_view name) {
    const LuaVm& vm = LuaVm::Of(L);
    return vm.reader ? vm.reader(name) : std::nullopt;
}

void LoadChunk(lua_State* L, std::string_view bytes, const std::string& chunkName) {
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) == 0) return;
    std::string message = lua_tostring(L, -1);
    lua_pop(L, 1);
    throw LuaError(message, "");
}

// The searcher of `require`: "a.b" is the script "a/b".
int SearchScript(lua_State* L) {
    return LuaGuard(L, [L] {
        std::string name = luaL_checkstring(L, 1);
        for (char& letter : name) {
            if (letter == '.') letter = '/';
        }
        const auto bytes = ReadScript(L, name);
        if (!bytes) {
            const std::string message = Format("\n\t{0}{1}", MISSING_SCRIPT, name);
            lua_pushlstring(L, message.data(), message.size());
            return 1;
        }
        LoadChunk(L, *bytes, "@" + name);
        return 1;
    });
}

// loadfile(name): the chunk, read through the reader.
int LoadFile(lua_State* L) {
    return LuaGuard(L, [L] {
        const std::string name = luaL_checkstring(L, 1);
        const auto bytes = ReadScript(L, name);
        if (!bytes) throw Error(std::string(MISSING_SCRIPT) + name);
        LoadChunk(L, *bytes, "@" + name);
        return 1;
    });
}

// dofile(name): runs it, unprotected, and returns what it returns.
int DoFileInLua(lua_State* L) {
    LoadFile(L);
    const int base = lua_gettop(L) - 1;
    LuaCallNested(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// The 64-bit integer types, and a value of each, from which the layout of such values is learnt. The FFI reaches
// raw memory, which no script may: it stays for the 64-bit integers alone. Its module must stay alive all the same,
// as the FFI's own state lives in it: it is kept where no script reaches, at the bottom of the main stack.
constexpr const char* INT64_SUPPORT = R"(
local ffi = require("ffi")
return ffi, ffi.typeof("int64_t"), ffi.typeof("uint64_t"), 0LL, 0ULL
)";

// What an object's __index does, in Lua so that the compiler takes a method's lookup into the script's own code, with
// no call of a C function: a method is one read of its class's members. A property's getter is called from C, as
// before, so that its error names no place and the call counts toward the nesting limit. The functions it uses are
// taken as the VM starts, before any script can replace them. A script can swap its upvalues through the debug
// library: for members that are not a table, that is an error; another table finds what the script chose, which the
// bound functions check like any argument.
constexpr const char* OBJECT_INDEX = R"(
local type, error = type, error
return function(methods, getters, call)
    return function(object, key)
        local method = methods[key]
        if method ~= nil then return method end
        local kept = getters
        if type(kept) ~= "table" then error("a bound class was forged", 2) end
        local getter = kept[key]
        if getter == nil then return nil end
        return call(getter, object)
    end
end
)";

int FullCollection(lua_State* L) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// collectgarbage, as the base library has it, with its collections run by LuaCollect.
int CollectGarbageInLua(lua_State* L) {
    static const char* const OPTIONS[] = {"stop",     "restart",    "collect",   "count", "step",
                                          "setpause", "setstepmul", "isrunning", nullptr};
    LuaVm& vm = LuaVm::Of(L);
    switch (luaL_checkoption(L, 1, "collect", OPTIONS)) {
        case 0:
            vm.collectorStopped = true;
            vm.UpdateCollectDue();
            lua_pushnumber(L, 0);
            return 1;
        case 1:
            vm.collectorStopped = false;
            vm.UpdateCollectDue();
            lua_pushnumber(L, 0);
            return 1;
        case 2:
            LuaCollect(L);
            lua_pushnumber(L, 0);
            return 1;
        case 3:
            lua_pushnumber(L, static_cast<double>(vm.heapBytes) / 1024.0);
            return 1;
        case 4:
            LuaCollect(L);
            lua_pushboolean(L, 1);
            return 1;
        case 5: {
            const int previous = vm.collectPause;
            vm.collectPause = std::clamp(static_cast<int>(luaL_optnumber(L, 2, 0)), 100, 1000);
            lua_pushnumber(L, previous);
            return 1;
        }
        case 6:
            lua_pushnumber(L, lua_gc(L, LUA_GCSETSTEPMUL, static_cast<int>(luaL_optnumber(L, 2, 0))));
            return 1;
        default:
            lua_pushboolean(L, !vm.collectorStopped);
            return 1;
    }
}

}  // namespace

LuaVm::~LuaVm() = default;

void LuaLogMissing(const char* what, std::string_view name) {
    Console::Info(Format("Lua {0} {1} not exists", what, name));
}

static bool PushPath(lua_State* L, std::string_view name) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (true) {
        const size_t dot = name.find('.', start);
        const std::string_view part = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return false;
        }
        lua_pushlstring(L, part.data(), part.size());
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool LuaPushFunction(lua_State* L, std::string_view dottedName) {
    const int top = lua_gettop(L);
    lua_checkstack(L, 3);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaVm::Of(L).messageHandler);
    if (PushPath(L, dottedName) && lua_isfunction(L, -1)) return true;
    lua_settop(L, top);
    return false;
}

void LuaRaiseCaught(lua_State* L, bool where) {
    LuaVm& vm = LuaVm::Of(L);
    if (where) luaL_where(L, 1);
    lua_pushlstring(L, vm.caught.data(), vm.caught.size());
    vm.caught.clear();
    if (where) lua_concat(L, 2);
    lua_error(L);
    std::abort();  // lua_error does not return
}

void LuaPushOwn(lua_State* L, int ref, int type) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (lua_type(L, -1) == type) return;
    lua_pop(L, 1);
    throw Error("a script has replaced what the bindings keep in the Lua registry");
}

void LuaCallNested(lua_State* L, int argumentCount, int resultCount) {
    LuaVm& vm = LuaVm::Of(L);
    if (vm.callDepth >= LUA_MAX_CALL_DEPTH) {
        luaL_error(L, "stack overflow (calls between Lua and C++ nested too deeply)");
    }
    // Lua's errors unwind C++ frames, so the count comes back down on either way out.
    ++vm.callDepth;
    ScopeExit unwind([&vm] { --vm.callDepth; });
    lua_call(L, argumentCount, resultCount);
}

LuaNesting::LuaNesting(lua_State* L) : _vm(LuaVm::Of(L)) {
    if (_vm.callDepth >= LUA_MAX_CALL_DEPTH) {
        throw LuaError("stack overflow (calls between Lua and C++ nested too deeply)", "");
    }
    ++_vm.callDepth;
}

void LuaCollect(lua_State* L) {
    LuaVm& vm = LuaVm::Of(L);
    if (vm.collecting) return;
    vm.collecting = true;
    vm.UpdateCollectDue();
    if (!lua_checkstack(L, 2)) {
        vm.collecting = false;
        vm.UpdateCollectDue();
        return;
    }
    // Each error ends one finalizer and leaves the cycle unfinished: the next pass goes on with the others.
    while (true) {
        lua_pushcfunction(L, FullCollection);
        ++vm.callDepth;
        const int status = lua_pcall(L, 0, 0, 0);
        --vm.callDepth;
        if (status == 0) break;
        const char* message = lua_tostring(L, -1);
        Console::Err(Format("a Lua finalizer failed: {0}", message ? message : luaL_typename(L, -1)));
        lua_pop(L, 1);
    }
    lua_gc(L, LUA_GCSTOP, 0);
    vm.selfCollecting = false;
    const size_t live = vm.heapBytes;
    vm.collectAt = std::max(live / 100 * static_cast<size_t>(vm.collectPause), live + (size_t{1} << 20));
    vm.collectLimit = vm.collectAt + std::max(vm.collectAt, LUA_SELF_COLLECT_MARGIN);
    vm.collecting = false;
    vm.UpdateCollectDue();
}

void LuaProtectedCall(lua_State* L, int handlerIndex, int argumentCount, int resultCount) {
    LuaVm& vm = LuaVm::Of(L);
    // Each nesting of C++ and Lua takes C stack; LuaJIT's own limit is too deep for instrumented builds.
    if (vm.callDepth >= LUA_MAX_CALL_DEPTH) {
        lua_settop(L, handlerIndex - 1);
        throw LuaError("stack overflow (calls between Lua and C++ nested too deeply)", "");
    }
    LuaCollectIfDue(L);
    vm.traceback.clear();
    ++vm.callDepth;
    const int status = lua_pcall(L, argumentCount, resultCount, handlerIndex);
    --vm.callDepth;
    if (status == 0) return;
    // The handler cannot run when it would itself fail, or in what a stack overflow leaves of the stack.
    std::string message = status == LUA_ERRERR ? "error in error handling (a stack overflow, or a failing handler)"
                          : lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1)
                          : status == LUA_ERRMEM           ? "not enough memory"
                                                           : "error of a non-string value";
    lua_settop(L, handlerIndex - 1);
    throw LuaError(message, std::exchange(vm.traceback, {}));
}

LuaState::LuaState() : _vm(std::make_shared<LuaVm>()) {
    // On the engine's clock, which a stepped run holds still within a frame: the line is the same on every run.
    const Clock::Duration start = Clock::Now();
    lua_State* L = lua_newstate(Allocate, _vm.get());
    if (!L) throw Error("the Lua VM could not be made");
    _vm->L = L;
    lua_atpanic(L, Panic);
    luaL_openlibs(L);
    StepOsClock(L);

    lua_pushcfunction(L, MessageHandler);
    _vm->messageHandler = Store(L);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    _vm->objectCache = Store(L);

    Load(INT64_SUPPORT, "=int64");
    lua_call(L, 0, 5);
    LuaValueSupport::LearnInt64Layout(L, -4, -2, -1);
    lua_pop(L, 2);
    _vm->uint64Type = Store(L);
    _vm->int64Type = Store(L);
    lua_insert(L, 1);
    lua_getglobal(L, "package");
    for (const char* list : {"loaded", "preload"}) {
        lua_getfield(L, -1, list);
        lua_pushnil(L);
        lua_setfield(L, -2, "ffi");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    Preload("lpeg", luaopen_lpeg);
    Preload("socket.core", OpenSocketCore);
    Preload("pb", luaopen_pb);
    Preload("sproto.core", luaopen_sproto_core);
    lua_register(L, "collectgarbage", CollectGarbageInLua);
    Load(OBJECT_INDEX, "=bindings");
    lua_call(L, 0, 1);
    _vm->objectIndexMaker = Store(L);
    LuaStack::Learn(L);
    LuaCollect(L);
    lua_settop(L, LUA_STACK_BASE);
    const std::chrono::duration<double> took = Clock::Now() - start;
    Console::Info(Format("Lua VM made in {0:0.000} s", took.count()));
}

lua_State* LuaState::_Open() const {
    if (!_vm->L) throw LuaError("the Lua VM has closed", "");
    return _vm->L;
}

LuaState::~LuaState() {
    Close();
}

void LuaState::Close() {
    lua_State* L = std::exchange(_vm->L, nullptr);
    if (!L) return;
    // Closing runs every finalizer that is left, and a finalizer may call the host: no collection starts while the
    // VM is taken apart.
    _vm->collecting = true;
    _vm->UpdateCollectDue();
    lua_close(L);
}

void LuaState::Preload(const char* name, lua_CFunction open) {
    lua_State* L = _Open();
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

void LuaState::SetScriptReader(LuaScriptReader reader) {
    lua_State* L = _Open();
    _vm->reader = std::move(reader);
    // Only the preloaded native modules and the reader's scripts: nothing is read from disk behind its back.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 1);
    lua_createtable(L, 2, 0);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, SearchScript);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "loaders");
    lua_pop(L, 2);
    lua_register(L, "loadfile", LoadFile);
    lua_register(L, "dofile", DoFileInLua);
}

void LuaState::Start() {
    Console::Info("Lua VM starting");
    DoFile("fwk/base/bridge.lua");
    lua_State* L = _Open();
    for (auto [name, ref] : {std::pair{"Vector2", &_vm->vector2Meta}, {"Vector3", &_vm->vector3Meta}}) {
        lua_getglobal(L, name);
        if (lua_istable(L, -1)) {
            *ref = Store(L);
        } else {
            lua_pop(L, 1);
        }
    }
}

void LuaState::Load(std::string_view bytes, const std::string& chunkName) {
    LoadChunk(_Open(), bytes, chunkName);
}

void LuaState::Run(std::string_view bytes, const std::string& chunkName) {
    lua_State* L = _Open();
    const int top = lua_gettop(L);
    ScopeExit restore([&] { lua_settop(L, top); });
    lua_rawgeti(L, LUA_REGISTRYINDEX, _vm->messageHandler);
    Load(bytes, chunkName);
    LuaProtectedCall(L, top + 1, 0, 0);
}

void LuaState::DoFile(const std::string& name) {
    const auto bytes = ReadScript(_Open(), name);
    if (!bytes) throw LuaError(std::string(MISSING_SCRIPT) + name, "");
    Run(*bytes, "@" + name);
}

void LuaState::CollectGarbage() {
    if (_vm->L) LuaCollect(_vm->L);
}

LuaFunction LuaState::GetFunction(std::string_view dottedName) {
    lua_State* L = _Open();
    const int top = lua_gettop(L);
    LuaFunction function;
    if (LuaPushFunction(L, dottedName)) {
        function = LuaFunction(L, -1);
    } else {
        LuaLogMissing("function", dottedName);
    }
    lua_settop(L, top);
    return function;
}

LuaTable LuaState::GetTable(std::string_view dottedName) {
    lua_State* L = _Open();
    const int top = lua_gettop(L);
    LuaTable table;
    if (PushPath(L, dottedName) && lua_istable(L, -1)) {
        table = LuaTable(L, -1);
    } else {
        LuaLogMissing("table", dottedName);
    }
    lua_settop(L, top);
    return table;
}

}  // namespace stage
