#include "base/util/save_helper.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"

namespace stage {

namespace {

using SaveFloat = void (*)(std::string_view, float);
using SaveText = void (*)(std::string_view, std::string_view);
using SaveLocalFloat = void (*)(std::string_view, std::string_view, float);
using SaveLocalText = void (*)(std::string_view, std::string_view, std::string_view);

const LuaBindingRegistration saveHelper("SaveHelper", [](LuaState& lua) {
    lua.Class<SaveHelper>("SaveHelper")
        .Static("Save", {"field", "value"}, static_cast<SaveFloat>(&SaveHelper::Save))
        .Static("Save", {"field", "value"}, static_cast<SaveText>(&SaveHelper::Save))
        .Static("GetInt", {"field", "defVal"}, &SaveHelper::GetInt, 0)
        .Static("GetFloat", {"field", "defVal"}, &SaveHelper::GetFloat, 0.0f)
        .Static("GetString", {"field", "defVal"}, &SaveHelper::GetString, "")
        .Static("SaveLocal", {"userId", "field", "value"}, static_cast<SaveLocalFloat>(&SaveHelper::SaveLocal))
        .Static("SaveLocal", {"userId", "field", "value"}, static_cast<SaveLocalText>(&SaveHelper::SaveLocal))
        .Static("GetLocalInt", {"userId", "field", "defVal"}, &SaveHelper::GetLocalInt, 0)
        .Static("GetLocalFloat", {"userId", "field", "defVal"}, &SaveHelper::GetLocalFloat, 0.0f)
        .Static("GetLocalString", {"userId", "field", "defVal"}, &SaveHelper::GetLocalString, "");
});

}  // namespace

}  // namespace stage
