/*
 * Gives property names small integer ids and stores shader values under them. The name table is
 * shared by the whole program and only grows, while each ShaderProperties keeps its own short
 * list, which both reads and writes search by id.
 */
#include "platform/render/shader_properties.h"

#include <deque>

#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

struct PropertyNames {
    StringMap<int> ids;
    // A deque keeps each name where it is, so that the views handed out stay good.
    std::deque<std::string> names{""};
};

}  // namespace

int PropertyToID(std::string_view name) {
    auto& state = Immortal<PropertyNames>();
    if (const int* found = FindValue(state.ids, name)) return *found;
    // The new id is the name's index in the deque. Index 0 is already taken by the empty entry, so
    // the first name gets 1 and 0 stays free to mean no property.
    const int id = static_cast<int>(state.names.size());
    state.names.emplace_back(name);
    state.ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyName(int id) {
    const auto& names = Immortal<PropertyNames>().names;
    return id > 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : names[0];
}

const ShaderProperties::Property* ShaderProperties::Find(int id) const {
    for (const Property& property : _properties) {
        if (property.id == id) return &property;
    }
    return nullptr;
}

float ShaderProperties::GetFloat(int id) const {
    const Property* found = Find(id);
    // The kind is not checked: a vector gives its x, and a texture gives 0.
    return found ? found->value.x : 0;
}

Vec4 ShaderProperties::GetVector(int id) const {
    const Property* found = Find(id);
    return found ? found->value : Vec4(0);
}

Color ShaderProperties::GetColor(int id) const {
    const Vec4 value = GetVector(id);
    return {value.x, value.y, value.z, value.w};
}

std::shared_ptr<Texture> ShaderProperties::GetTexture(int id) const {
    const Property* found = Find(id);
    return found ? found->texture : nullptr;
}

void ShaderProperties::_Set(int id, Kind kind, const Vec4& value, std::shared_ptr<Texture> texture) {
    // Setting an id again replaces kind, value and texture together but keeps its place, so a
    // float set over a texture releases this list's hold on it. The order matters to ==, which
    // compares the lists entry by entry.
    for (Property& property : _properties) {
        if (property.id != id) continue;
        property.kind = kind;
        property.value = value;
        property.texture = std::move(texture);
        return;
    }
    _properties.push_back({id, kind, value, std::move(texture)});
}

}  // namespace stage
