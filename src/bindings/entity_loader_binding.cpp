#include "battle/entity/entity_loader.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"

namespace stage {

namespace {

// Each setter returns the loader, so that calls chain; positions and angles come as three numbers.
const LuaBindingRegistration entityLoader("EntityLoader", [](LuaState& lua) {
    lua.Class<EntityLoader>("EntityLoader")
        .Static("New", {}, &EntityLoader::New)
        .Static("BeginLoad", {}, &EntityLoader::BeginLoad)
        .Method("Begin", {}, &EntityLoader::Begin)
        .Method("SetBaseAttrs", {"eType", "cfgId", "level", "campType"}, &EntityLoader::SetBaseAttrs)
        .Method("SetPos", {"x", "y", "z"},
                [](EntityLoader& loader, float x, float y, float z) { return loader.SetPos(Vec3(x, y, z)); })
        .Method("SetRotation", {"x", "y", "z"},
                [](EntityLoader& loader, float x, float y, float z) { return loader.SetRotation(Vec3(x, y, z)); })
        .Method("SetAIMoveForward", {"x", "y", "z"},
                [](EntityLoader& loader, float x, float y, float z) { return loader.SetAIMoveForward(Vec3(x, y, z)); })
        .Method("SetPosAndRotation", {"x1", "y1", "z1", "x2", "y2", "z2"},
                [](EntityLoader& loader, float x1, float y1, float z1, float x2, float y2, float z2) {
                    return loader.SetPosAndRotation(Vec3(x1, y1, z1), Vec3(x2, y2, z2));
                })
        .Method("SetAsSpriteAsset", {}, [](EntityLoader& loader) { return loader.SetAsSpriteAsset(); })
        .Method("SetAsSpriteAsset", {"sortingLayer", "soringOrder"},
                [](EntityLoader& loader, const std::string& layer, int order) {
                    return loader.SetAsSpriteAsset(layer, order);
                })
        .Method("SetBindCam", {"val"}, &EntityLoader::SetBindCam)
        .Method("Load", {}, &EntityLoader::Load);
});

}  // namespace

}  // namespace stage
