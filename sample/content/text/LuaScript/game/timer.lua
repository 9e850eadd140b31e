-- Delayed calls on the timed Lua tick (every 50 ms of the pausable client clock): Timer.After(ms, fn) runs fn once.
local Timer = { pending = {}, ticks = 0 }

function Timer.After(ms, fn)
    Timer.pending[#Timer.pending + 1] = { at = LuaOptimizeTimer.nowTime + ms, fn = fn }
end

-- The tick: runs what is due, in the order it was asked for; a call may ask for more.
function Timer.Tick()
    Timer.ticks = Timer.ticks + 1
    local now, due, keep = LuaOptimizeTimer.nowTime, {}, {}
    for _, entry in ipairs(Timer.pending) do
        if entry.at <= now then due[#due + 1] = entry else keep[#keep + 1] = entry end
    end
    Timer.pending = keep
    for _, entry in ipairs(due) do entry.fn() end
end

return Timer
