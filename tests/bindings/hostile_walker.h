#pragma once

#include <chrono>
#include <string>

#include "platform/lua/lua_docs.h"
#include "platform/util/format.h"
#include "services/lua_mgr.h"
#include "ui/support/ui_fixture.h"
#include "ui/support/widget_window.h"

namespace stage {

/// Calls every function and method that the bindings register with arguments that no script should pass: missing
/// ones, wrong types, NaN and infinities, numbers beyond every integer type, huge strings, foreign userdata, callbacks
/// that throw, and objects of the wrong class in place of self. Each call may fail, as a Lua error; none may crash.
constexpr const char* WALKER = R"(
local boom = function() error("boom") end
local hostile = { n = 23, nil, true, false, "x", "", {}, 0/0, 1/0, -1/0, 1e308, -1e308, 2^63, -2^63, 2147483648,
    -2147483649, -1, 0, 0.5, boom, newproxy(), {x = 0/0, y = 1/0, z = -1/0}, string.rep("\195\169", 5000), {{{}}} }

local function plausible(kind)
    if kind == "integer" or kind == "number" then return 1 end
    if kind == "string" then return "a" end
    if kind == "boolean" then return true end
    if kind:find("fun") then return function() end end
    if kind:find("Vector") then return {x = 0, y = 0, z = 0} end
    return nil
end

calls, failures = 0, 0
function failureCount() return failures end
function callCount() return calls end
local function try(f, args, n)
    calls = calls + 1
    local ok = pcall(f, unpack(args, 1, n))
    if not ok then failures = failures + 1 end
end

function walk(all)
    local members = {}
    for _, member in ipairs(all) do
        if not member.property then members[#members + 1] = member end
    end
    for _, member in ipairs(members) do
        local f = _G[member.class][member.name]
        local width = 0
        for _, overload in ipairs(member.overloads) do width = math.max(width, #overload) end
        local first = member.overloads[1] or {}
        local base = {}
        for i = 1, width do base[i] = plausible(first[i] or "") end
        local selves = member.method and { n = 5, nil, {}, newproxy(), 1, _G[member.class] } or { n = 0 }
        local function each(prefix)
            try(f, prefix, #prefix)
            for h = 1, hostile.n do
                local all = {}
                for i = 1, #prefix do all[i] = prefix[i] end
                for i = 1, width + 1 do all[#prefix + i] = hostile[h] end
                try(f, all, #prefix + width + 1)
                for position = 1, width do
                    local one = {}
                    for i = 1, #prefix do one[i] = prefix[i] end
                    for i = 1, width do one[#prefix + i] = base[i] end
                    one[#prefix + position] = hostile[h]
                    try(f, one, #prefix + width)
                end
            end
        end
        if member.method then
            for s = 1, selves.n do each({ selves[s] }) end
        else
            each({})
        end
    end
end
-- Every method and writable property of each class that `fetch(class)` gives a live object of (the methods of its
-- bases too), called on that object with the hostile values and with `extra`, the values that mean something to
-- it (names that exist and names that do not, callbacks that destroy it); a parameter "uiName" is given each of
-- `widgets` in turn while the others take the hostile values. `fetch` may give a fresh object when a
-- call destroyed the last one; `fetch(class, true)` gives the object kept at the start, live or not.
function walkLive(members, bases, fetch, extra, widgets, kept)
    local values = { n = hostile.n + extra.n }
    for i = 1, hostile.n do values[i] = hostile[i] end
    for i = 1, extra.n do values[hostile.n + i] = extra[i] end
    local function fits(memberClass, class)
        while class do
            if class == memberClass then return true end
            class = bases[class]
        end
        return false
    end
    for class in pairs(bases) do
        for _, member in ipairs(members) do
            if fits(member.class, class) and (member.method or member.property) then
                local function self() return fetch(class, kept) end
                if member.property then
                    calls = calls + 1
                    if not pcall(function() return self()[member.name] end) then failures = failures + 1 end
                    if member.writable then
                        for v = 1, values.n do
                            calls = calls + 1
                            local ok = pcall(function() self()[member.name] = values[v] end)
                            if not ok then failures = failures + 1 end
                        end
                    end
                else
                    local f = _G[member.class][member.name]
                    local function call(...) return f(self(), ...) end
                    try(call, {}, 0)
                    for _, overload in ipairs(member.overloads) do
                        local width = #overload
                        -- A widget's name is each real widget in turn, so that the other arguments reach it.
                        local named = false
                        for i = 1, width do named = named or overload.names[i] == "uiName" end
                        for _, widget in ipairs(named and widgets or { false }) do
                            local base = {}
                            for i = 1, width do
                                base[i] = overload.names[i] == "uiName" and widget or plausible(overload[i])
                            end
                            try(call, base, width)
                            for v = 1, values.n do
                                for position = 1, width do
                                    local args = {}
                                    for i = 1, width do args[i] = base[i] end
                                    args[position] = values[v]
                                    try(call, args, width)
                                end
                            end
                        end
                        for v = 1, values.n do
                            local all = {}
                            for i = 1, width + 1 do all[i] = values[v] end
                            try(call, all, width + 1)
                        end
                    end
                end
            end
        end
    end
end
)";

/// A window of every kind of widget that its methods name, a list of items among them; its items' template.
inline std::string HostileWindow() {
    return WidgetWindow(R"(
  {"name": "icon", "parent": 0, "components": {"UIImage": {"type": "Filled", "raycastTarget": false}}},
  {"name": "List", "parent": 0, "rect": {"sizeDelta": [200, 300]},
   "components": {"UIScrollRect": {"content": "List/Content", "horizontal": false, "inertia": false}}},
  {"name": "Content", "parent": 6, "rect": {"sizeDelta": [200, 300]},
   "components": {"UIScrollView": {"scrollRect": "List", "content": "List/Content", "cellSize": [50, 100],
                                   "cols": 2}}},
  {"name": "input", "parent": 0, "components": {"UIText": {}, "UIInputField": {"textComponent": "input"}}})");
}
constexpr const char* HOSTILE_ITEM = R"({"nodes": [{"name": "Item", "rect": {"sizeDelta": [50, 100]}}]})";

/// What a script hands a window's methods besides the hostile values: names of its widgets and names that are none,
/// and callbacks that destroy it or throw when they are kept and called later. `fetch(class, kept)` gives a live
/// object of the class (the window opened again when a call destroyed it), or with `kept` the window of the start.
constexpr const char* HOSTILE_LIVE = R"(
function UI._OnUIEvent(t, record) UI.lastRecord = record end
local function open()
    UIMgr.CreateUI('Win', '', true)
    UIMgr.ShowUI('Win', false, -1, -1)
    return UI.tables.Win.window
end
local keptWindow = open()
function fetch(class, kept)
    if class == "UIEventHandler" then return UI.lastRecord end
    if class == "EntityLoader" then return SceneMgr.BeginLoadEntity() end
    if kept then return keptWindow end
    local window = UI.tables.Win and UI.tables.Win.window
    if not window or not pcall(function() return window.uiName end) then window = open() end
    return window
end
extra = { n = 8, "okBtn", "title", "Item", "nothing", "../", "Win/..", function() UIMgr.DestroyUI('Win') end,
    string.rep("okBtn/", 20000) }
widgets = { "okBtn", "title", "toggle", "slider", "icon", "List/Content", "input" }
live = { UIBehaviour = "UIBase", UIEventHandler = false, EntityLoader = false }
)";

/// The registered functions, methods and properties as a Lua table of {class, name, method, property, writable,
/// overloads = {{types...}}}.
inline std::string HostileMembers(const LuaBindingDocs& docs, int* count) {
    std::string list = "return {";
    for (const LuaClassDoc& klass : docs.classes()) {
        for (const LuaMemberDoc& member : klass.members) {
            const bool property = member.kind == LuaMemberDoc::Kind::Property;
            if (member.kind != LuaMemberDoc::Kind::Method && member.kind != LuaMemberDoc::Kind::Function && !property)
                continue;
            ++*count;
            list += Format(
                "{{class = \"{0}\", name = \"{1}\", method = {2}, property = {3}, writable = {4}, overloads = {{",
                klass.name, member.name, member.kind == LuaMemberDoc::Kind::Method ? "true" : "false",
                property ? "true" : "false", member.writable ? "true" : "false");
            for (const LuaSignatureDoc& overload : member.overloads) {
                list += "{";
                std::string names;
                for (const LuaParamDoc& param : overload.params) {
                    list += "\"" + param.type + "\",";
                    names += "\"" + param.name + "\",";
                }
                list += "names = {" + names + "}},";
            }
            list += "}},\n";
        }
    }
    return list + "}";
}

/// Each bound class with the name of its base, as a Lua table {class = base or false}.
inline std::string HostileBases(const LuaBindingDocs& docs) {
    std::string list = "return {";
    for (const LuaClassDoc& klass : docs.classes()) {
        list += Format("[\"{0}\"] = {1},", klass.name, klass.base.empty() ? "false" : "\"" + klass.base + "\"");
    }
    return list + "}";
}

/// The engine with the hostile window open, the walker and HOSTILE_LIVE loaded.
class HostileLiveTest : public UIFixture {
protected:
    HostileLiveTest() {
        Window("Win", HostileWindow());
        Window("Item", HOSTILE_ITEM);
        Start();
        Run(WALKER);
        Run(HOSTILE_LIVE);
    }

    /// Lua still runs; then what the bindings keep of the calls is released with the VM, as at quit, and nothing runs
    /// into it afterwards. What the calls logged is theirs.
    void EndStanding() {
        Run("assert(1 + 1 == 2)");
        LuaMgr::Instance()->Dispose();
        Advance(std::chrono::seconds(3));
        TakeErrors();
        TakeWarnings();
    }
};

}  // namespace stage
