#include "pack/docs_writer.h"

#include <fmt/format.h>

#include <lua.hpp>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bindings/event_ids.h"
#include "platform/lua/lua_bindings.h"
#include "platform/lua/lua_docs.h"
#include "platform/lua/lua_state.h"
#include "platform/util/error.h"
#include "platform/util/file.h"

namespace stage::pack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view WRITTEN = "Written by `stage-pack docs` from the bindings; do not edit.";

// The shapes of the Lua functions that the client keeps and calls back, which the bindings know only as "function":
// "Class.Member:param", or "Class.Member#N:param" for the form of N parameters only. Each must find its parameter.
const std::map<std::string, std::string, std::less<>> CALLBACKS = {
    {"BillboardMgr.BeginAutoFillMount:onComplete", "fun()"},
    {"EventMgr.Register#2:handler", "fun(evId: integer, ...: any)"},
    {"EventMgr.Register#3:handler", "fun(self: table, evId: integer, ...: any)"},
    {"EventMgr.UnRegister:handler", "fun(evId: integer, ...: any)"},
    {"LuaFuncInject.RegisterFunc:func", "fun(...: any): any"},
    {"LuaOptimizeTimer.Init:func", "fun(time: integer)"},
    {"NetMgr.Start:onConnected", "fun()"},
    {"NetMgr.Start:onDisconnected", "fun(code: integer)"},
    {"NetMgr.SetConnectHandlers:onConnected", "fun()"},
    {"NetMgr.SetConnectHandlers:onDisconnected", "fun(code: integer)"},
    {"RewardFlyMgr.BeginFlyFromEntity:onComplete", "fun(id: integer)"},
    {"RewardFlyMgr.BeginFlyFromUI:onComplete", "fun(id: integer)"},
    {"RewardFlyMgr.BeginFlyFromPos:onComplete", "fun(id: integer)"},
    {"RewardFlyMgr.BeginFlyFromPos:onOneComplete", "fun(id: integer, landed: integer, isLast: boolean)"},
    {"SceneMgr.RegisterClicked:onClick", "fun(...: any)"},
    {"UIBase.onOrderUpdated", "fun(t: table)"},
    {"UIBehaviour.SetMaskCloseFunc:func", "fun(t?: table)"},
    {"UIBehaviour.Image_AutoFillAmount:func", "fun(t: table)"},
    {"UIBehaviour.Image_AutoFill4TimeStamp:func", "fun()"},
    {"UIBehaviour.UIToggle_SetCallback:callback", "fun(t: table, isOn: boolean)"},
    {"UIBehaviour.UIToggleGroup_SetCallback:callback", "fun(t: table, name: string, isOn: boolean)"},
    {"UIBehaviour.UISlider_OnValChange:func", "fun(t: table, value: number)"},
    {"UIBehaviour.DropDown_OnValueChange:cb", "fun(t: table, value: integer)"},
    {"UIBehaviour.SetEventTransferFunc:func", "fun(t: table, eventType: UIEventType)"},
    {"UIBehaviour.Kinetra_Move:onComplete", "fun(t: table)"},
    {"UIBehaviour.Kinetra_MoveY:onComplete", "fun(t: table)"},
    {"UIBehaviour.PlayAni:onFinish", "fun(t: table)"},
    {"UIBehaviour.PlayEffect:startFunc", "fun(t: table)"},
    {"UIBehaviour.PlayEffect:stopFunc", "fun(t: table)"},
    {"UIBehaviour.TextCD_OnComplete:onComplete", "fun()"},
    {"UIBehaviour.TextCD_OnMoment:onComplete", "fun()"},
    {"UIBehaviour.UIScrollView_Update:callback", "fun(t: table, name: string, index: integer)"},
    {"UIBehaviour.UIScrollView_SetCallback:callback", "fun(t: table, name: string, index: integer)"},
    {"UIBehaviour.UIScrollView_BeginMove:checkComplete", "fun(t: table): boolean"},
    {"UIBehaviour.UIScrollView_BeginMove:onComplete", "fun(t: table)"},
    {"UIBehaviour.UIPageView_Update:callback",
     "fun(t: table, name: string, index: integer, page: integer, maxPage: integer)"},
    {"UIBehaviour.UIPageView_SetUpdateRectHandler:handler", "fun(t: table, page: integer, maxPage: integer)"},
};

// Gives every callback parameter its shape; a "function" left without one, or a shape that finds nothing, throws.
void TypeCallbacks(LuaBindingDocs& docs) {
    std::set<std::string, std::less<>> used;
    for (const LuaClassDoc& constClass : docs.classes()) {
        LuaClassDoc& c = *docs.FindClass(constClass.name);
        for (LuaMemberDoc& member : c.members) {
            const std::string name = c.name + "." + member.name;
            if (member.kind == LuaMemberDoc::Kind::Property || member.kind == LuaMemberDoc::Kind::StaticProperty) {
                if (member.type != "function") continue;
                const auto found = CALLBACKS.find(name);
                if (found == CALLBACKS.end()) throw Error(fmt::format("the callback {} has no shape", name));
                member.type = found->second;
                used.insert(found->first);
                continue;
            }
            for (LuaSignatureDoc& overload : member.overloads) {
                for (LuaParamDoc& param : overload.params) {
                    if (param.type != "function") continue;
                    const std::string forCount = fmt::format("{}#{}:{}", name, overload.params.size(), param.name);
                    auto found = CALLBACKS.find(forCount);
                    if (found == CALLBACKS.end()) found = CALLBACKS.find(name + ":" + param.name);
                    if (found == CALLBACKS.end()) {
                        throw Error(fmt::format("the callback {} of {} has no shape", param.name, name));
                    }
                    param.type = found->second;
                    used.insert(found->first);
                }
            }
        }
    }
    for (const auto& [key, shape] : CALLBACKS) {
        if (!used.contains(key)) throw Error(fmt::format("the callback shape {} names no callback", key));
    }
}

// The value types that cross between the client and scripts.
constexpr std::string_view VALUE_TYPES =
    R"(--- A 64-bit signed integer: LuaJIT's int64_t cdata (`1LL`), for values beyond 2^53. Arithmetic and comparisons
--- work.
---@class int64

--- A 64-bit unsigned integer: LuaJIT's uint64_t cdata (`1ULL`).
---@class uint64

---@alias HostCallback userdata A callback that the client handed to Lua: it can only be handed back.

)";

// The vectors of the binding layer's own script, with their functions.
std::string VectorAnnotations() {
    std::string text;
    for (const auto& [name, axes] : {std::pair{"Vector2", "xy"}, std::pair{"Vector3", "xyz"}}) {
        std::string fields, params;
        for (const char* axis = axes; *axis; ++axis) {
            fields += fmt::format("---@field {} number\n", *axis);
            params += fmt::format("{}{}", params.empty() ? "" : ", ", *axis);
        }
        text += fmt::format("---@class {0}\n{1}{0} = {{}}\n---@return {0}\nfunction {0}.New({2}) end\n", name, fields,
                            params);
        text += fmt::format(
            "---@return number\nfunction {0}.Dot(a, b) end\n---@return number\nfunction "
            "{0}.Magnitude(a) end\n---@return number\nfunction {0}.Distance(a, b) end\n---@return "
            "{0}\nfunction {0}.Normalize(a) end\n\n",
            name);
    }
    return text;
}

// What the game's scripts define and the client calls by name: their contract.
constexpr std::string_view CALLED_BY_NAME =
    R"(-- The functions that the client calls by name. The game's scripts define them; a missing one is logged and
-- skipped. `LuaFuncInject.RegisterFunc(name, func)` redirects any of them.

---@class Client
Client = {}

-- Called once, when start-up has loaded the scripts, the windows' managers and the SDKs: the game begins here.
---@param saveKey string the save key of the built-in settings ("Internal/g", section Game, key usd)
function Client.BeginInitGame(saveKey) end

-- Called when the application quits, before the Lua VM closes.
function Client.Quit() end

---@class UI
UI = {}

-- Asked for the logic table of a window that has just been loaded; anything but a table leaves the window without
-- logic ("Failed to create lua UI").
---@param window UIBehaviour
---@return table
function UI._CreateLuaUI(window) end

-- As _CreateLuaUI, for a child window: one nested in another's template, or made with `UIMgr.CreateChildUI`.
---@param window UIBehaviour
---@param parentTable table the parent window's logic table
---@return table
function UI._CreateChildLuaUI(window, parentTable) end

-- The window's table and its nested windows are made.
---@param t table
---@param isMainUI boolean
function UI._OnUILoadEnd(t, isMainUI) end

-- The window has finished opening: after its open animation, before event 5101.
---@param t table
function UI._UIOpenComplete(t) end

-- An input event that the window's script registered with `RegisterEvent`. The record is reused for the next event
-- of its type: read it during the call.
---@param t table
---@param record UIEventHandler
function UI._OnUIEvent(t, record) end

-- The client asks the script to close a shown window (before destroying it, or on a tap of its closing mask); the
-- script ends in `UIMgr.HideUI(name, isSilent)`.
---@param name string
---@param isSilent boolean
function UI.CloseUIAni(name, isSilent) end

-- The client hands over a window that it no longer keeps; the script ends in `UIMgr.DestroyUI(name)`.
---@param name string
function UI.DestroyUI(name) end

)";

struct ModuleFunction {
    std::string_view name, params, annotations;
};

// Writes a native module's annotations, after checking that the module has exactly these functions.
std::string ModuleAnnotations(lua_State* L, std::string_view module, std::string_view about,
                              std::initializer_list<ModuleFunction> functions) {
    lua_getglobal(L, "require");
    lua_pushlstring(L, module.data(), module.size());
    if (lua_pcall(L, 1, 1, 0) != 0 || !lua_istable(L, -1)) throw Error(fmt::format("no module {} to describe", module));
    std::set<std::string> present;
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) present.insert(lua_tostring(L, -2));
    }
    lua_pop(L, 1);
    std::set<std::string> described;
    for (const auto& function : functions) described.insert(std::string(function.name));
    if (present != described) throw Error(fmt::format("the functions of {} are not those described", module));

    std::string local(module);
    std::replace(local.begin(), local.end(), '.', '_');
    std::string text = fmt::format("---@meta {}\n-- {}\n\n{}\n\n---@class {}\nlocal {} = {{}}\n\n", module, WRITTEN,
                                   about, module, local);
    for (const auto& function : functions) {
        text +=
            fmt::format("{}function {}.{}({}) end\n\n", function.annotations, local, function.name, function.params);
    }
    return text + fmt::format("return {}\n", local);
}

std::string SprotoAnnotations(lua_State* L) {
    return ModuleAnnotations(
        L, "sproto.core",
        "-- The sproto runtime: `local core = require(\"sproto.core\")`. Integers travel as numbers, or as int64 "
        "beyond\n"
        "-- 2^53; a map (`*Item(id)`) is a table keyed by that field.",
        {{"newproto", "schema",
          "---@param schema string the schema's text; an invalid one is a Lua error\n"
          "---@return userdata proto\n"},
         {"parse", "schema", "---@param schema string the same as newproto\n---@return userdata proto\n"},
         {"querytype", "proto, typeName",
          "---@param proto userdata\n---@param typeName string\n---@return userdata type\n"},
         {"encode", "type, t", "---@param type userdata\n---@param t table\n---@return string bytes\n"},
         {"decode", "type, bytes, offset",
          "---@param type userdata\n---@param bytes string\n---@param offset? integer the byte to start at, 0 first\n"
          "---@return table t\n---@return integer used\n"},
         {"pack", "bytes", "---@param bytes string\n---@return string frame\n"},
         {"unpack", "frame", "---@param frame string\n---@return string bytes\n"},
         {"protocol", "proto, nameOrTag",
          "---@param proto userdata\n---@param nameOrTag string|integer\n---@return integer tag\n"
          "---@return string name\n---@return userdata|nil request\n---@return userdata|nil response\n"}});
}

std::string PbAnnotations(lua_State* L) {
    return ModuleAnnotations(
        L, "pb", "-- Protocol buffers: `local pb = require(\"pb\")`, messages as tables by field name.",
        {{"load", "descriptorSet",
          "---@param descriptorSet string a serialised FileDescriptorSet\n---@return boolean\n"},
         {"encode", "typeName, t", "---@param typeName string\n---@param t table\n---@return string bytes\n"},
         {"decode", "typeName, bytes", "---@param typeName string\n---@param bytes string\n---@return table\n"}});
}

std::string EventsPage() {
    std::string page = fmt::format(
        "# Events\n\n{}\n\n"
        "Scripts hear the client through the event bus: `EventMgr.Register(id, function(id, ...) end)` (or\n"
        "`EventMgr.Register(id, self, function(self, id, ...) end)`), and raise the events that the client handles "
        "with\n`EventMgr.Notify(id)` or `EventMgr.NotifyFromLua(id, value)`. Values come after the id, in the order "
        "given here.\nEach id is also a field of the global table `EventId`, named as in the code: "
        "`EventId.EventGameInitSucc`.\n",
        WRITTEN);
    std::string_view section;
    for (const EventIdDoc& event : EventIdDocs()) {
        if (event.section != section) {
            section = event.section;
            page += fmt::format(
                "\n## {}\n\n| id | name | in the code | values | raised when, or what handling it does |\n"
                "|---|---|---|---|---|\n",
                section);
        }
        page += fmt::format("| {} | `{}` | `{}` | {} | {} |\n", event.id, event.name, event.definedBy, event.values,
                            event.when);
    }
    return page;
}

}  // namespace

void WriteDocs(const fs::path& docsFolder) {
    LuaState lua;
    LuaBindings::OpenAll(lua);
    LuaBindingDocs docs = lua.docs();
    TypeCallbacks(docs);

    std::ostringstream reference, annotations, checker;
    reference
        << "# The Lua reference\n\n"
        << WRITTEN << "\n\n"
        << "A tween id (what the `Kinetra_*` operations return) is never 0, so that 0 may stand for \"no tween\".\n\n";
    docs.WriteReference(reference);

    annotations << "---@meta\n-- " << WRITTEN << "\n\n" << VALUE_TYPES << VectorAnnotations();
    docs.WriteAnnotations(annotations);
    annotations << CALLED_BY_NAME;

    checker << "-- The configuration of luacheck for a game's scripts. " << WRITTEN << "\n"
            << "-- luacheck --config docs/lua/luacheckrc text/LuaScript\n"
            << "std = \"luajit\"\n"
            << "-- A window's methods share one shape (OnOpen, OnEvent, ...), whether or not they use their self.\n"
            << "self = false\n"
            << "-- What the game's scripts define and the client calls by name.\n"
            << "globals = {\"Client\", \"UI\"}\n"
            << "-- What the client gives every script.\n";
    std::ostringstream globals;
    docs.WriteCheckerGlobals(globals);
    std::string text = globals.str();
    // The vectors of the binding layer's own script.
    const std::string vectors =
        "    Vector2 = {fields = {\"New\", \"Dot\", \"Magnitude\", \"Distance\", \"Normalize\"}},\n"
        "    Vector3 = {fields = {\"New\", \"Dot\", \"Magnitude\", \"Distance\", \"Normalize\"}},\n}\n";
    text.replace(text.size() - 2, 2, vectors);
    checker << text;

    fs::create_directories(docsFolder / "lua");
    ReplaceFile(docsFolder / "events.md", EventsPage());
    ReplaceFile(docsFolder / "lua" / "reference.md", reference.str());
    ReplaceFile(docsFolder / "lua" / "stage.lua", annotations.str());
    ReplaceFile(docsFolder / "lua" / "sproto.core.lua", SprotoAnnotations(lua.state()));
    ReplaceFile(docsFolder / "lua" / "pb.lua", PbAnnotations(lua.state()));
    ReplaceFile(docsFolder / "lua" / "luacheckrc", checker.str());
}

}  // namespace stage::pack
