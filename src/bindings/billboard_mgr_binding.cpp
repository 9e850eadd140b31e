/*
 * Registers `BillboardMgr` for Lua as static functions, so a script calls them on the class and
 * names the sign by `id` in each call, plus the element (`uiName`) or effect (`fxId`) it means.
 */
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "shell/billboard_mgr.h"

namespace stage {

namespace {

// Signs are addressed by id, their index among the signs placed in the scene.
const LuaBindingRegistration billboardMgr("BillboardMgr", [](LuaState& lua) {
    // `BeginAutoFillMount` carries an empty `LuaFunction()` as the default of its last parameter,
    // `onComplete`.
    lua.Class<BillboardMgr>("BillboardMgr")
        .Static("SetElementActive", {"id", "uiName", "active"}, &BillboardMgr::SetElementActive)
        .Static("SetElementText", {"id", "uiName", "text"}, &BillboardMgr::SetElementText)
        .Static("BeginAutoFillMount", {"id", "uiName", "startTime", "endTime", "isReverse", "onComplete"},
                &BillboardMgr::BeginAutoFillMount, LuaFunction())
        .Static("StopAutoFillMount", {"id", "uiName"}, &BillboardMgr::StopAutoFillMount)
        .Static("BeginAutoCoundown", {"id", "uiName", "endTime", "format"}, &BillboardMgr::BeginAutoCoundown)
        .Static("PlayEffect", {"id", "fxId"}, &BillboardMgr::PlayEffect)
        .Static("StopEffect", {"id", "fxId"}, &BillboardMgr::StopEffect);
});

}  // namespace

}  // namespace stage
