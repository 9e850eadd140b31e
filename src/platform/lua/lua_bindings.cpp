/*
 * Keeps one shared list of named binders, filled by Add and run against a VM by OpenAll.
 */
#include "platform/lua/lua_bindings.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/util/immortal.h"

namespace stage {
namespace {

struct Entry {
    // Views the caller's characters, which must outlive the list; a string literal does.
    std::string_view name;
    LuaBindings::Binder binder;
};

std::vector<Entry>& Entries() {
    return Immortal<std::vector<Entry>>();
}

}  // namespace

void LuaBindings::Add(const char* name, Binder binder) {
    Entries().push_back({name, binder});
}

void LuaBindings::OpenAll(LuaState& lua) {
    auto entries = Entries();
    // Stable, so binders of equal name run in the order they were added.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (const auto& entry : entries) entry.binder(lua);
}

}  // namespace stage
