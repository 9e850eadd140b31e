#!/usr/bin/env python3
"""make_scene.py MODE OUT: writes the scene of scene.json in MODE (moving, still or empty) for both engines.

OUT/stage is a content folder (the sample's, whose scripts start the scene in place of the game) for stage-pack;
OUT/love is a game folder for the other engine. Both run bounce.lua unchanged and draw the same picture.
"""
import json
import shutil
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def picture(size):
    """A round, shaded ball on a clear ground, as PNG bytes."""
    rows = []
    centre = (size - 1) / 2
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5 / (size / 2)
            inside = d <= 1
            shade = int(255 * (1 - 0.5 * d)) if inside else 0
            row += bytes([shade, int(shade * 0.6), 64 if inside else 0, 255 if inside else 0])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows)))
            + chunk(b"IEND", b""))


def lua_scene(scene, mode):
    fields = ", ".join(f"{key} = {json.dumps(value).replace('[', '{').replace(']', '}')}"
                       for key, value in scene.items() if not key.startswith("_"))
    return f'return {{ mode = "{mode}", {fields} }}\n'


STAGE_MAIN = """-- The side-by-side scene in place of the sample's game: one window whose field holds the images.
UI = require("ui.ui")
local Bounce = require("bench.bounce")
local scene = require("bench.scene")

local Bench = {}
function Bench:OnOpen()
    if scene.mode == "empty" then return end
    local w = self.window
    local names = {}
    for i = 1, scene.images do
        local name = "i" .. i
        w:AddNewChildNow("field", "BenchItem", name)
        w:SetActive(name, true)
        names[i] = name
    end
    local b = Bounce.New(scene)
    local function place(i, x, y) w:SetAnchoredPosition(names[i], x, y) end
    Bounce.Each(b, place)
    if scene.mode == "moving" then
        LuaOptimizeTimer.Init(function() Bounce.Step(b, scene.step, place) end)
    end
end
UI.Register("Bench", Bench)

Client = {}
function Client.BeginInitGame()
    EventMgr.Register(EventId.EventGameInitSucc, function() EventMgr.Notify(EventId.EventCloseGameInitPanel) end)
    EventMgr.Register(EventId.EventLaunchPanelClosed, function() UI.Open("Bench") end)
end
function Client.Quit() end
"""

LOVE_MAIN = """-- The side-by-side scene: love DIR FRAMES. Quits after FRAMES frames (0: after the first drawn frame).
local Bounce = require("bounce")
local scene = require("scene")
local b, image, frames, limit

function love.load(args)
    limit = tonumber(args[1]) or 0
    frames = 0
    image = love.graphics.newImage("ball.png")
    if scene.mode ~= "empty" then b = Bounce.New(scene) end
end

local function still() end

function love.update()
    if b and scene.mode == "moving" then Bounce.Step(b, scene.step, still) end
end

function love.draw()
    if b then
        local xs, ys, top = b.xs, b.ys, scene.height - scene.size
        for i = 1, b.count do love.graphics.draw(image, xs[i], top - ys[i]) end
    end
    frames = frames + 1
    if frames >= limit then love.event.quit() end
end
"""


def template(nodes):
    return json.dumps({"nodes": nodes}, ensure_ascii=False)


def make(mode, out):
    scene = json.loads((HERE / "scene.json").read_text())
    out = Path(out)
    shutil.rmtree(out, ignore_errors=True)
    size, width, height = scene["size"], scene["width"], scene["height"]

    stage = out / "stage"
    shutil.copytree(ROOT / "sample" / "content", stage)
    scripts = stage / "text" / "LuaScript"
    (scripts / "main.lua").write_text(STAGE_MAIN)
    (scripts / "bench").mkdir()
    shutil.copy(HERE / "bounce.lua", scripts / "bench" / "bounce.lua")
    (scripts / "bench" / "scene.lua").write_text(lua_scene(scene, mode))
    bundle = stage / "bundles" / "bench"
    bundle.mkdir()
    (bundle / "Ball.png").write_bytes(picture(size))
    full = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
    (bundle / "Bench.template.json").write_text(template([
        {"name": "Bench", "rect": full, "components": {"Canvas": {}, "UIBehaviour": {}}},
        {"name": "field", "parent": 0, "rect": full, "components": {}},
    ]))
    (bundle / "BenchItem.template.json").write_text(template([
        {"name": "BenchItem", "layer": 5,
         "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [size, size],
                  "anchoredPosition": [0, 0]},
         "components": {"Image": {"sprite": "Ball", "raycastTarget": False}}},
    ]))
    with open(stage / "text" / "Cfg" / "UI.tsv", "a") as table:
        for name in ("Bench", "BenchItem"):
            table.write(f"{name}\tbench\tNormal\t0\t2\t\t0\t\t\t0\t0\t\t0\t\n")

    love = out / "love"
    love.mkdir(parents=True)
    (love / "main.lua").write_text(LOVE_MAIN)
    (love / "conf.lua").write_text(
        "function love.conf(t)\n"
        f"    t.window.width, t.window.height, t.window.vsync = {width}, {height}, 0\n"
        "    t.modules.audio, t.modules.sound, t.modules.joystick, t.modules.physics = false, false, false, false\n"
        "end\n")
    shutil.copy(HERE / "bounce.lua", love / "bounce.lua")
    (love / "scene.lua").write_text(lua_scene(scene, mode))
    (love / "ball.png").write_bytes(picture(size))


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("moving", "still", "empty"):
        sys.exit(__doc__)
    make(sys.argv[1], sys.argv[2])
