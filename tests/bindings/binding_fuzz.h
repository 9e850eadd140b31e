#pragma once

namespace stage {

/// The binding fuzzer: with `fuzz.start(seed, members, bases)`, each `fuzz.batch(n)` makes n calls of bound functions,
/// methods and properties chosen by the seeded generator, on live objects, destroyed ones and wrong ones, with hostile
/// values: nil, wrong types, NaN, infinities, huge and negative numbers, long and invalid UTF-8 strings, tables whose
/// metamethods raise or call back into the bindings, objects whose finalizer raises, and callbacks that destroy, hide
/// or reopen the window, raise the quit and scene events, collect garbage or call anything again when the host calls
/// them, or when a tap reaches the window. Now and then a call goes through a metatable, an upvalue or a registry entry
/// that a script has swapped through the debug library, put back afterwards. Each call may fail, as a Lua error; none
/// may crash or hang. Needs HOSTILE_LIVE's `fetch`, `widgets` and `extra`.
constexpr const char* FUZZER = R"(
fuzz = { calls = 0, failures = 0 }
local members, classes, random, depth = {}, {}, math.random, 0
local pick, call

local function any(list) return list[random(#list)] end

local function raising() error("hostile") end
local raisingMeta = {}
for _, event in ipairs({"__index", "__newindex", "__len", "__tostring", "__eq", "__lt", "__le", "__concat", "__call",
                        "__unm", "__add"}) do
    raisingMeta[event] = raising
end
local callingMeta = {
    __index = function(t, k) call() return nil end,
    __tostring = function() call() return "again" end,
    __len = function() call() return 3 end,
}

local function bomb()
    local proxy = newproxy(true)
    getmetatable(proxy).__gc = function() call() error("finalizer boom") end
    return proxy
end

-- What a kept callback does when the host calls it later.
local actions = {
    raising,
    function() call() end,
    function() UIMgr.DestroyUI("Win") end,
    function() UIMgr.HideUI("Win") end,
    function() fetch("UIBehaviour") end,
    function() EventMgr.Notify(5307) end,
    function() EventMgr.Notify(5051) end,
    function() EventMgr.NotifyFromLua(5051, 2) end,
    function() collectgarbage() end,
    function() return coroutine.wrap(function() call() coroutine.yield() end)() end,
    function() EventMgr.UnRegisterAll() end,
    function() SceneMgr.SwitchScene(1) end,
}

-- The window's input events run an action too, now and then.
local heard = UI._OnUIEvent
function UI._OnUIEvent(t, record)
    heard(t, record)
    if random(3) == 1 then any(actions)() end
end

local numbers = {0, -0, 1, -1, 0.5, -2.5, 0/0, 1/0, -1/0, 2^31, -2^31 - 1, 2^32, 2^53, 2^63, -2^63, 1e308, -1e308,
                 32767, 32768, 65535, -65536, 1e-310}
local strings = {"", "x", "okBtn", "title", "Win", "Item", "../", "Win/..", "List/Content", "\255\254\128\192",
                 "a\0b", "%s%s%n", "{0}{1}{99}", string.rep("\195\169", 50000), string.rep("okBtn/", 3000)}

-- One hostile value, of the kind `kind` asks for now and then, else of any kind.
local function value(kind)
    local r = random(20)
    if r <= 3 and kind then
        if kind == "integer" or kind == "number" then return any(numbers) end
        if kind == "string" then return any(strings) end
        if kind == "boolean" then return random(2) == 1 end
        if kind:find("fun") then return any(actions) end
        if kind:find("Vector") then return {x = any(numbers), y = any(numbers), z = any(numbers)} end
    end
    if r <= 5 then return any(numbers) end
    if r <= 7 then return any(strings) end
    if r == 8 then return nil end
    if r == 9 then return random(2) == 1 end
    if r == 10 then return any({5LL, -1LL, 0xffffffffffffffffULL, 1i}) end
    if r == 11 then return setmetatable({}, raisingMeta) end
    if r == 12 then return setmetatable({}, callingMeta) end
    if r == 13 then return any(actions) end
    if r == 14 then return {x = any(numbers), y = any(numbers), z = any(numbers), r = 1, g = 0, b = 0, a = 0/0} end
    if r == 15 then return fetch(any(classes), random(2) == 1) end
    if r == 16 then return any(widgets) end
    if r == 17 then return bomb() end
    if r == 18 then return _G[any(classes)] end
    if r == 19 then return {{}, {1, 2, "x"}, n = -1} end
    return any(extra)
end

-- Through the debug library: swaps a metatable, an upvalue or a registry entry for the call, and puts it back.
local function swapped(f)
    local r = random(3)
    if r == 1 then
        local victim, other = fetch(any(classes)), fetch(any(classes))
        local kept = debug.getmetatable(victim)
        if type(victim) ~= "userdata" then return f() end
        debug.setmetatable(victim, debug.getmetatable(other))
        pcall(f)
        debug.setmetatable(victim, kept)
    elseif r == 2 then
        local fn = _G[any(classes)]
        local member = any(members)
        local target = _G[member.class][member.name]
        if type(target) ~= "function" or debug.getinfo(target, "u").nups == 0 then return f() end
        local _, kept = debug.getupvalue(target, 1)
        debug.setupvalue(target, 1, value())
        pcall(f)
        debug.setupvalue(target, 1, kept)
    else
        local registry = debug.getregistry()
        local keys = {}
        for key in pairs(registry) do keys[#keys + 1] = key end
        local key = any(keys)
        local kept = registry[key]
        -- The bottom of what Lua and the host share: references stay in place, their values are swapped.
        if type(key) ~= "number" or key == 0 then return f() end
        registry[key] = value()
        pcall(f)
        registry[key] = kept
    end
end

function call()
    if depth > 3 then return end
    depth = depth + 1
    local member = any(members)
    local f = _G[member.class][member.name]
    local args, n = {}, random(0, 7)
    local overload = member.overloads[random(math.max(#member.overloads, 1))] or {}
    for i = 1, n do args[i] = value(overload[i]) end
    fuzz.calls = fuzz.calls + 1
    local ok
    if member.property then
        local self = fetch(member.class, random(4) == 1)
        if member.writable and random(2) == 1 then
            ok = pcall(function() self[member.name] = args[1] end)
        else
            ok = pcall(function() return self[member.name] end)
        end
    elseif member.method then
        local self = random(6) == 1 and value() or fetch(member.class, random(4) == 1)
        ok = pcall(f, self, unpack(args, 1, n))
    else
        ok = pcall(f, unpack(args, 1, n))
    end
    if not ok then fuzz.failures = fuzz.failures + 1 end
    depth = depth - 1
end

function fuzz.start(seed, all, bases)
    math.randomseed(seed)
    for _, member in ipairs(all) do
        if _G[member.class] and (member.property or type(_G[member.class][member.name]) == "function") then
            members[#members + 1] = member
        end
    end
    for class in pairs(bases) do if _G[class] then classes[#classes + 1] = class end end
    table.sort(classes)
end

function fuzz.batch(n)
    for i = 1, n do
        if random(50) == 1 then swapped(call) else call() end
    end
    return fuzz.calls
end
)";

}  // namespace stage
