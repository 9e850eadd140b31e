-- The sample game's entry: the host runs this file at the Lua step of start-up.
UI = require("ui.ui")
Client = require("game.client")
