-- The binding layer's own script, run once when the VM starts, before any game script.
-- It gives the vectors that cross from C++ their arithmetic: C++ hands out Vector2 and Vector3 values (tables with
-- x, y and z) with these tables as metatables, and takes back any table with those fields.

local sqrt = math.sqrt

local function MakeVector(name, axes)
    local V = {}
    V.__index = V
    V.__name = name

    local function new(...)
        local v = {...}
        local t = {}
        for i, axis in ipairs(axes) do t[axis] = v[i] or 0 end
        return setmetatable(t, V)
    end
    V.New = new

    local function map2(a, b, f)
        local t = {}
        for _, axis in ipairs(axes) do
            t[axis] = f(type(a) == "number" and a or a[axis], type(b) == "number" and b or b[axis])
        end
        return setmetatable(t, V)
    end
    V.__add = function(a, b) return map2(a, b, function(x, y) return x + y end) end
    V.__sub = function(a, b) return map2(a, b, function(x, y) return x - y end) end
    V.__mul = function(a, b) return map2(a, b, function(x, y) return x * y end) end
    V.__div = function(a, b) return map2(a, b, function(x, y) return x / y end) end
    V.__unm = function(a) return map2(a, -1, function(x, y) return x * y end) end
    V.__eq = function(a, b)
        for _, axis in ipairs(axes) do
            if a[axis] ~= b[axis] then return false end
        end
        return true
    end
    V.__tostring = function(a)
        local parts = {}
        for i, axis in ipairs(axes) do parts[i] = tostring(a[axis]) end
        return "(" .. table.concat(parts, ", ") .. ")"
    end

    function V.Dot(a, b)
        local sum = 0
        for _, axis in ipairs(axes) do sum = sum + a[axis] * b[axis] end
        return sum
    end
    function V.Magnitude(a) return sqrt(V.Dot(a, a)) end
    function V.Distance(a, b) return V.Magnitude(a - b) end
    -- The unit vector, or zero for one shorter than 1e-5, as the engine's own.
    function V.Normalize(a)
        local length = V.Magnitude(a)
        if length > 1e-5 then return a / length end
        return new()
    end
    return V
end

Vector2 = MakeVector("Vector2", {"x", "y"})
Vector3 = MakeVector("Vector3", {"x", "y", "z"})
