#pragma once

#include <string>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace stage {

class CreateEntityCmd;

/// The builder through which scripts and child buildings fill a creation record and load an entity. Loaders live
/// as components of one persistent node, "EntityLoader": the shared one, and each that a script makes with New, for
/// the rest of the run. A setter or Load without a begun command does nothing (Load returns 0). Main thread only.
class EntityLoader : public Component {
public:
    /// The shared loader, made on first use.
    static EntityLoader* instance();
    /// A loader of the caller's own.
    static EntityLoader* New();
    /// The shared loader after Begin.
    static EntityLoader* BeginLoad();

    /// A fresh creation command; one begun and not loaded goes back to its pool.
    EntityLoader* Begin();
    /// Type, hero-table id (scene-building id for a building), level and camp.
    EntityLoader* SetBaseAttrs(int eType, int cfgId, int level, int campType);
    EntityLoader* SetPos(const Vec3& pos);
    /// Euler degrees.
    EntityLoader* SetRotation(const Vec3& dir);
    EntityLoader* SetPosAndRotation(const Vec3& pos, const Vec3& dir);
    EntityLoader* SetAsSpriteAsset();
    EntityLoader* SetAsSpriteAsset(const std::string& sortingLayer, int soringOrder);
    EntityLoader* SetBindCam(bool val);
    EntityLoader* SetAIMoveForward(const Vec3& forward);
    /// The new entity's rid, or 0 when none was made; the command is forgotten either way.
    int Load();

    void OnDestroy() override;

private:
    CreateEntityCmd* _loadCmd = nullptr;
};

}  // namespace stage
