#pragma once

#include "platform/util/enum_names.h"

namespace stage {

/// What an entity is. The values are shared with Lua and with the tables.
enum class EntityType : int {
    None = 0,
    Avatar = 1,
    Hero = 2,
    Monster = 3,
    SceneObj = 4,  // has no class: the registry refuses it
    Preview = 5,
    Building = 6,
    Trap = 7,
    Count = 8,
};
STAGE_ENUM_NAMES(EntityType, None, Avatar, Hero, Monster, SceneObj, Preview, Building, Trap, Count);

/// The bits of an entity's flag word, by number.
struct EntityFlag {
    static constexpr int Destroyed = 1;    // uninstalled, waiting in the pool
    static constexpr int ActorLoaded = 2;  // has an actor
    static constexpr int Dead = 3;
    static constexpr int SkillPrepareTime = 13;
    static constexpr int SkillMove = 14;
    static constexpr int SkillFly = 15;
    static constexpr int BuildingPart = 16;
    /// The word and-ed with this is not 0 for an entity that is destroyed or dead.
    static constexpr int DestroyedOrDead = 0xA;
};

/// Why a lock mask holds: the bit numbers that the lock operations take.
struct LockReason {
    static constexpr int Dead = 1;           // all four masks
    static constexpr int SkillLockTime = 2;  // move
    static constexpr int SkillMove = 4;      // move, skill, normal skill
    static constexpr int SkillFly = 5;       // move, skill, normal skill
    static constexpr int Trap = 6;           // receive damage
    static constexpr int BuffControl = 7;    // move, skill, normal skill, each by its own buff effect
    static constexpr int BuildingPart = 8;   // receive damage
};

}  // namespace stage
