-- The scene's logic, the same file in both engines: images start at seeded places with seeded speeds (pixels a
-- second) and bounce off the window's edges. Positions are of the lower left corner, y up.
local Bounce = {}

-- A small generator of its own, so that both engines see the same numbers.
local function generator(seed)
    local state = seed % 2147483647
    if state <= 0 then state = state + 2147483646 end
    return function()
        state = state * 16807 % 2147483647
        return (state - 1) / 2147483646
    end
end

function Bounce.New(scene)
    local random = generator(scene.seed)
    local xs, ys, vxs, vys = {}, {}, {}, {}
    local maxX, maxY = scene.width - scene.size, scene.height - scene.size
    local low, high = scene.speed[1], scene.speed[2]
    for i = 1, scene.images do
        xs[i] = random() * maxX
        ys[i] = random() * maxY
        local speed = low + random() * (high - low)
        local angle = random() * 2 * math.pi
        vxs[i] = math.cos(angle) * speed
        vys[i] = math.sin(angle) * speed
    end
    return { xs = xs, ys = ys, vxs = vxs, vys = vys, maxX = maxX, maxY = maxY, count = scene.images }
end

-- Moves every image by `seconds` and calls place(i, x, y) for each.
function Bounce.Step(b, seconds, place)
    local xs, ys, vxs, vys, maxX, maxY = b.xs, b.ys, b.vxs, b.vys, b.maxX, b.maxY
    for i = 1, b.count do
        local x, y = xs[i] + vxs[i] * seconds, ys[i] + vys[i] * seconds
        if x < 0 then x, vxs[i] = -x, -vxs[i] elseif x > maxX then x, vxs[i] = 2 * maxX - x, -vxs[i] end
        if y < 0 then y, vys[i] = -y, -vys[i] elseif y > maxY then y, vys[i] = 2 * maxY - y, -vys[i] end
        xs[i], ys[i] = x, y
        place(i, x, y)
    end
end

-- Calls place(i, x, y) for each image where it stands.
function Bounce.Each(b, place)
    for i = 1, b.count do place(i, b.xs[i], b.ys[i]) end
end

return Bounce
