#pragma once

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/lua/lua_docs.h"
#include "platform/lua/lua_error.h"

namespace stage {

class LuaCallable;
struct LuaClassInfo;
class LuaFunction;
class LuaTable;
template <class T, class Base>
class LuaClass;

/// Reads a script by the name that `require`, `dofile` or `loadfile` gave; nothing when it does not exist.
using LuaScriptReader = std::function<std::optional<std::string>(std::string_view name)>;

/// What a VM shares with the references into it. It outlives the VM: `L` is null once the VM has closed, which is
/// how a reference knows to do nothing.
///
/// The registry slots below are the host's own, but a script reaches the registry through the debug library: each is
/// checked for its type where it is taken, and nothing of it is trusted to tell a type.
struct LuaVm : std::enable_shared_from_this<LuaVm> {
    lua_State* L = nullptr;
    uint64_t allocations = 0;  // blocks the VM has asked its allocator for
    size_t heapBytes = 0;      // what the VM holds of its allocator now
    int messageHandler = LUA_NOREF;
    int objectCache = LUA_NOREF;  // slot index to the userdata of the live object there, weak-valued
    int int64Type = LUA_NOREF;    // the int64_t and uint64_t types, which make a value when called
    int uint64Type = LUA_NOREF;
    int vector2Meta = LUA_NOREF;
    int vector3Meta = LUA_NOREF;
    int objectIndexMaker = LUA_NOREF;  // makes the __index of a class's objects from its members
    int callDepth = 0;                 // calls into Lua from C++ under way
    std::string traceback;             // left by the message handler for the protected call that it served
    std::string caught;                // what LuaGuard caught, until it raises it
    // The collector runs only where the host runs it (LuaCollect), so that a finalizer's error is caught there.
    size_t collectAt = 0;           // heapBytes at which the next collection is due
    int collectPause = 200;         // the next collection is due when the heap has grown to this percentage of the last
    bool collecting = false;        // a collection runs: finalizers that call back do not start another
    bool collectorStopped = false;  // the script stopped the collector (collectgarbage("stop"))
    // heapBytes past which the VM's own collector runs again until the next safe point: for a script that allocates
    // for long without calling the host
    size_t collectLimit = SIZE_MAX;
    bool selfCollecting = false;  // the VM's own collector runs, since the heap passed collectLimit
    // heapBytes at which the next safe point collects: collectAt; 0 while the VM's own collector runs; never while a
    // collection runs or the script has stopped the collector. Kept by UpdateCollectDue, so that a safe point tests one
    // number.
    size_t collectDue = 0;
    LuaScriptReader reader;
    std::unordered_map<std::type_index, LuaClassInfo*> classes;
    std::vector<std::unique_ptr<LuaClassInfo>> classStore;
    std::vector<std::unique_ptr<LuaCallable>> callables;
    LuaBindingDocs docs;

    ~LuaVm();
    void UpdateCollectDue() { collectDue = collecting || collectorStopped ? SIZE_MAX : selfCollecting ? 0 : collectAt; }
    /// The VM that a state or any of its coroutines belongs to.
    static LuaVm& Of(lua_State* L) {
        void* vm = nullptr;
        lua_getallocf(L, &vm);
        return *static_cast<LuaVm*>(vm);
    }
};

/// The slots at the bottom of the main stack that the VM keeps for itself: no script reaches them, not even through
/// the debug library. The stack is empty at this height, and is never set below it.
constexpr int LUA_STACK_BASE = 1;

/// How deeply calls into Lua from C++ may nest, each through the one protected call or LuaCallNested.
constexpr int LUA_MAX_CALL_DEPTH = 100;

/// Pushes the host's value in the registry slot `ref`, which must be of Lua type `type`; one that a script has
/// replaced is an Error.
void LuaPushOwn(lua_State* L, int ref, int type);

/// Calls the function and its `argumentCount` arguments on the stack from a C function that Lua called, as lua_call
/// does: an error goes on as a Lua error. It counts toward the nesting limit, past which it raises a Lua error.
void LuaCallNested(lua_State* L, int argumentCount, int resultCount);

/// Counts a C++ call that can run Lua through metamethods (a read that is not raw) toward the nesting limit, for as
/// long as it lives; past the limit it throws LuaError.
class LuaNesting {
public:
    explicit LuaNesting(lua_State* L);
    ~LuaNesting() { --_vm.callDepth; }
    LuaNesting(const LuaNesting&) = delete;
    LuaNesting& operator=(const LuaNesting&) = delete;

private:
    LuaVm& _vm;
};

/// A whole cycle of the collector, under a protected call: a finalizer's error is logged and the cycle goes on. The
/// VM's own collector does not run by itself (it would run finalizers wherever memory is asked for, on a compiled
/// trace's exit too); this runs at the host's safe points instead: each call between C++ and Lua. The one exception
/// is a script that allocates far past a due collection without calling the host (LUA_SELF_COLLECT_MARGIN): rather
/// than let the heap grow without end, the VM's own collector runs until the next safe point. A finalizer that raises
/// in that window is not contained: on a compiled trace's exit this LuaJIT's unwinder ends the process.
void LuaCollect(lua_State* L);

/// How far the heap may grow past a due collection, while a script runs without calling the host, before the VM's
/// own collector runs again: at least this, or as much again as the heap that made the collection due. It is large,
/// as a finalizer that raises while that collector runs may end the process (see LuaCollect).
inline constexpr size_t LUA_SELF_COLLECT_MARGIN = size_t{256} << 20;

/// Runs the collector to the end of a cycle when the heap has grown enough since the last (see LuaCollect), or when
/// the VM's own collector has run since (a script that allocated for long without calling the host): it stops again.
inline void LuaCollectIfDue(const LuaVm& vm, lua_State* L) {
    if (vm.heapBytes >= vm.collectDue) LuaCollect(L);
}
inline void LuaCollectIfDue(lua_State* L) {
    LuaCollectIfDue(LuaVm::Of(L), L);
}

/// Pushes the traceback handler and the function `dottedName` names ("UI._OnUIEvent": fields reached from a global
/// table, looked up raw so that nothing runs). Pushes nothing and returns false when there is no such function.
/// Allocates nothing when the names already exist in the VM.
bool LuaPushFunction(lua_State* L, std::string_view dottedName);

/// Logs at information level that the Lua function or table `name` does not exist.
void LuaLogMissing(const char* what, std::string_view name);

/// The protected call of a function and its `argumentCount` arguments on the stack, with the VM's traceback handler
/// pushed beneath it by the caller at `handlerIndex`. A Lua error becomes a LuaError, with the stack put back to below
/// the handler; otherwise `resultCount` results are left above the handler.
void LuaProtectedCall(lua_State* L, int handlerIndex, int argumentCount, int resultCount);

/// Raises the message that LuaGuard caught as a Lua error, behind the position of the caller when `where`.
[[noreturn]] void LuaRaiseCaught(lua_State* L, bool where);

/// Converts any C++ exception that `body` throws into a Lua error, raised after the catch block so that no C++
/// frame is left half unwound. Lua errors pass through untouched. Every C function that the bindings make runs in it.
template <class Body>
int LuaGuard(lua_State* L, Body&& body) {
    int results = 0;
    int failed = 0;  // 1 for a C++ error, 2 for a LuaError, whose message already says where
    try {
        results = body();
    } catch (const LuaError& error) {
        LuaVm::Of(L).caught = error.what();
        failed = 2;
    } catch (const std::exception& error) {
        LuaVm::Of(L).caught = error.what();
        failed = 1;
    }
    if (failed) LuaRaiseCaught(L, failed == 1);
    return results;
}

/// The Lua VM: LuaJIT with the standard libraries, and `lpeg`, `socket.core`, `bit` `pb` and `sproto.core` ready for
/// `require`. The FFI is kept from the scripts, as it reaches raw memory; LuaJIT's int64_t and uint64_t cdata still
/// work. Main thread only. Closing it (or destroying it) leaves every reference into it harmless; calls by name then do
/// nothing, and the rest throws LuaError. Its templates live in lua_call.h and lua_class.h: include lua.h.
class LuaState {
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    void Close();
    bool isOpen() const { return _vm->L != nullptr; }
    /// The main Lua state; null once closed.
    lua_State* state() const { return _vm->L; }
    const std::shared_ptr<LuaVm>& vm() const { return _vm; }
    /// Blocks allocated by the VM since it was made.
    uint64_t allocationCount() const { return _vm->allocations; }

    /// Makes `require(name)` open the module with `open`.
    void Preload(const char* name, lua_CFunction open);
    /// Makes every script that `require`, `dofile` and `loadfile` ask for come from `reader`, and nowhere else.
    /// `require("a.b")` reads "a/b" and names the chunk "@a/b"; a missing script is "load lua file failed：" and its
    /// name.
    void SetScriptReader(LuaScriptReader reader);
    /// Runs the binding layer's own script "fwk/base/bridge.lua" through the reader and keeps its vector types.
    void Start();

    /// Compiles `bytes` and leaves the chunk on the stack. A syntax error throws LuaError.
    void Load(std::string_view bytes, const std::string& chunkName);
    /// Compiles and runs, under the traceback handler.
    void Run(std::string_view bytes, const std::string& chunkName);
    /// Reads a script through the reader and runs it.
    void DoFile(const std::string& name);
    void CollectGarbage();

    /// Looks a global function or table up by dotted name; empty when there is none (logged).
    LuaFunction GetFunction(std::string_view dottedName);
    LuaTable GetTable(std::string_view dottedName);

    /// Calls the Lua function `dottedName` with any number of arguments. A missing function is logged ("Lua function
    /// {0} not exists") and does nothing; a Lua error throws LuaError with the stack put back.
    template <class... Args>
    void Call(std::string_view dottedName, const Args&... args);
    /// As Call, and converts the first result; a missing function gives R's default.
    template <class R, class... Args>
    R Invoke(std::string_view dottedName, const Args&... args);

    /// Starts the binding of class T (see lua_class.h), or goes on with it.
    template <class T, class Base = void>
    LuaClass<T, Base> Class(const std::string& name);
    /// Binds an enumeration as a global table of numbers.
    template <class E>
    void Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values);

    const LuaBindingDocs& docs() const { return _vm->docs; }

private:
    /// The main state; throws LuaError once closed.
    lua_State* _Open() const;
    template <class R, class... Args>
    R _CallByName(std::string_view dottedName, const Args&... args);

    std::shared_ptr<LuaVm> _vm;
};

}  // namespace stage
