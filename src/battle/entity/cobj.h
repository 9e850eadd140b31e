#pragma once

#include <string>

#include "battle/entity/entity_type.h"
#include "core/pool/obj_pool.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"

namespace stage {

class EntityDbase;
class Transform;

/// The creation record of an entity: filled by the loader and the registry, carried by the creation commands.
struct CObj : IReusableObj {
    /// 0 or less asks for a new rid.
    int rid = 0;
    /// The hero-table id; for a building, first the scene-building id.
    int cfgId = 0;
    int level = 1;
    /// Entities of different camps are enemies.
    int campType = 0;
    bool isBindCam = false;
    /// The actor's first animation.
    std::string aniName;
    EntityType eType = EntityType::None;
    /// The model is a sprite asset, drawn in `sortingLayer` at `sortingOrder`.
    bool isSpriteAsset = false;
    std::string sortingLayer;
    int sortingOrder = 0;
    /// Euler degrees of the actor at creation.
    Vec3 dir{0};
    Vec3 pos{0};
    /// The AI's forward march.
    Vec3 aiMoveForward{0};
    /// Filled by the registry and handed to the entity, which owns it from then on.
    EntityDbase* dbase = nullptr;
    /// The actor's parent; the battle root when missing.
    Ref<Transform> parent;

    void OnReuse() override;
};

struct SObj_Point : IReusableObj {
    bool _isChanged = false;
    Vec3 _point{0};
    void OnReuse() override { _isChanged = false; }
};

struct SObj_Dir : IReusableObj {
    bool _isChanged = false;
    Vec3 _dir{0};
    void OnReuse() override { _isChanged = false; }
};

/// The entity's pooled companion record, taken at install and given back at uninstall.
struct SObj : IReusableObj {
    bool _isInit = false;
    SObj_Point* _posInfo = nullptr;
    SObj_Dir* _dirInfo = nullptr;

    /// Takes the point and direction records, once.
    void Init();
    void OnReuse() override;
};

}  // namespace stage
