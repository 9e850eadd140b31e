#include "base/util/save_helper.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"

namespace stage {

namespace {

// User ids and keys are Lua strings, strictly: a number there is an argument error, not a key of its digits.
using Key = LuaString;

// A getter is bound as two forms, with and without its default, so that any other argument count is refused as a
// call that fits no form: "invalid arguments to method: SaveHelper.GetInt".
template <class Result, class Default>
void BindGet(LuaClass<SaveHelper, void>& helper, const char* name, Result (*get)(std::string_view, Default),
             Default none) {
    helper.Static(name, {"field"}, [get, none](Key field) { return get(field, none); })
        .Static(name, {"field", "defVal"}, [get](Key field, Default defVal) { return get(field, defVal); });
}
template <class Result, class Default>
void BindGet(LuaClass<SaveHelper, void>& helper, const char* name,
             Result (*get)(std::string_view, std::string_view, Default), Default none) {
    helper.Static(name, {"userId", "field"}, [get, none](Key userId, Key field) { return get(userId, field, none); })
        .Static(name, {"userId", "field", "defVal"},
                [get](Key userId, Key field, Default defVal) { return get(userId, field, defVal); });
}

const LuaBindingRegistration saveHelper("SaveHelper", [](LuaState& lua) {
    // Held by name: the class's binder is a value, and the forms below are added to it in turn.
    auto helper = lua.Class<SaveHelper>("SaveHelper");
    // The number test comes first: a number value is a float, a string value a text.
    helper.Static("Save", {"field", "value"}, [](Key field, float value) { SaveHelper::Save(field, value); })
        .Static("Save", {"field", "value"}, [](Key field, std::string_view value) { SaveHelper::Save(field, value); });
    BindGet(helper, "GetInt", &SaveHelper::GetInt, 0);
    BindGet(helper, "GetFloat", &SaveHelper::GetFloat, 0.0f);
    BindGet(helper, "GetString", &SaveHelper::GetString, std::string_view());
    helper
        .Static("SaveLocal", {"userId", "field", "value"},
                [](Key userId, Key field, float value) { SaveHelper::SaveLocal(userId, field, value); })
        .Static("SaveLocal", {"userId", "field", "value"},
                [](Key userId, Key field, std::string_view value) { SaveHelper::SaveLocal(userId, field, value); });
    BindGet(helper, "GetLocalInt", &SaveHelper::GetLocalInt, 0);
    BindGet(helper, "GetLocalFloat", &SaveHelper::GetLocalFloat, 0.0f);
    BindGet(helper, "GetLocalString", &SaveHelper::GetLocalString, std::string_view());
});

}  // namespace

}  // namespace stage
