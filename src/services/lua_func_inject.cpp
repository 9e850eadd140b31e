#include "services/lua_func_inject.h"

#include "base/util/log.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {

namespace {

StringMap<LuaFunction>& Funs() {
    return Immortal<StringMap<LuaFunction>>();
}

}  // namespace

void LuaFuncInject::RegisterFunc(const std::string& name, LuaFunction func) {
    if (!Funs().try_emplace(name, std::move(func)).second) {
        Log::Err<LuaFuncInject>("lua function is inject repeat：{0}", name);
    }
}

void LuaFuncInject::RegisterFunc(const std::string& name) {
    if (auto found = Funs().find(name); found != Funs().end()) Funs().erase(found);
}

const LuaFunction* LuaFuncInject::TryInjectFunc(std::string_view name) {
    auto& funs = Funs();
    return funs.empty() ? nullptr : FindValue(funs, name);
}

}  // namespace stage
