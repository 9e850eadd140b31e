#include "base/util/save_helper.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"

namespace stage {

namespace {

using SaveFloat = void (*)(std::string_view, float);
using SaveText = void (*)(std::string_view, std::string_view);
using SaveLocalFloat = void (*)(std::string_view, std::string_view, float);
using SaveLocalText = void (*)(std::string_view, std::string_view, std::string_view);

// A getter is bound as two forms, with and without its default, so that any other argument count is refused as a
// call that fits no form: "invalid arguments to method: SaveHelper.GetInt".
template <class Result, class Default>
void BindGet(LuaClass<SaveHelper, void>& helper, const char* name, Result (*get)(std::string_view, Default),
             Default none) {
    helper.Static(name, {"field"}, [get, none](std::string_view field) { return get(field, none); })
        .Static(name, {"field", "defVal"}, get);
}
template <class Result, class Default>
void BindGet(LuaClass<SaveHelper, void>& helper, const char* name,
             Result (*get)(std::string_view, std::string_view, Default), Default none) {
    helper
        .Static(name, {"userId", "field"},
                [get, none](std::string_view userId, std::string_view field) { return get(userId, field, none); })
        .Static(name, {"userId", "field", "defVal"}, get);
}

const LuaBindingRegistration saveHelper("SaveHelper", [](LuaState& lua) {
    // Held by name: the class's binder is a value, and the forms below are added to it in turn.
    auto helper = lua.Class<SaveHelper>("SaveHelper");
    helper.Static("Save", {"field", "value"}, static_cast<SaveFloat>(&SaveHelper::Save))
        .Static("Save", {"field", "value"}, static_cast<SaveText>(&SaveHelper::Save));
    BindGet(helper, "GetInt", &SaveHelper::GetInt, 0);
    BindGet(helper, "GetFloat", &SaveHelper::GetFloat, 0.0f);
    BindGet(helper, "GetString", &SaveHelper::GetString, std::string_view());
    helper.Static("SaveLocal", {"userId", "field", "value"}, static_cast<SaveLocalFloat>(&SaveHelper::SaveLocal))
        .Static("SaveLocal", {"userId", "field", "value"}, static_cast<SaveLocalText>(&SaveHelper::SaveLocal));
    BindGet(helper, "GetLocalInt", &SaveHelper::GetLocalInt, 0);
    BindGet(helper, "GetLocalFloat", &SaveHelper::GetLocalFloat, 0.0f);
    BindGet(helper, "GetLocalString", &SaveHelper::GetLocalString, std::string_view());
});

}  // namespace

}  // namespace stage
