#pragma once

#include <vector>

#include "platform/util/enum_names.h"

namespace stage {

class Entity;
struct RangeCfg;

/// Which camp a skill aims at; the values are the skill table's.
enum class SkillTargetType : int { None = -1, Enemy = 0, Friendly = 1, Self = 2 };
STAGE_ENUM_NAMES(SkillTargetType, None, Enemy, Friendly, Self);

/// How a skill picks among its candidates, with the meaning of its selection value; the values are the skill table's.
enum class SkillSelectType : int {
    Nearest = 0,     // the value is not read
    SubType = 1,     // candidates of that sub type first
    PosType = 2,     // of that position type first
    AttackType = 3,  // of that attack type first
    MaxHp = 4,       // highest health ratio first
    MinHp = 5,       // lowest health ratio first
    Building = 6,    // buildings first
};
STAGE_ENUM_NAMES(SkillSelectType, Nearest, SubType, PosType, AttackType, MaxHp, MinHp, Building);

/// Which entities a skill aims at. Distances are squared 3D distances between actor positions; the health ratio is
/// hp / maxHp, 0 for a maxHp of 0 or less. Sorting writes each candidate's `sortVal`, and keeps equal keys in list
/// order so that a seeded battle repeats. Main thread only.
class SkillHelper {
public:
    /// Null for no candidates; the only candidate whatever the type; otherwise the type's pick (an unknown type picks
    /// the nearest). May reorder the list.
    static Entity* SelectSkillTarget(Entity* src, SkillSelectType type, int val, std::vector<Entity*>& targets);
    /// Trims the list in place to at most `maxNum` by the type's order; 0 or less, or no more candidates than that,
    /// leaves it as it is.
    static void SelectSkillTargets(Entity* src, SkillSelectType type, int val, int maxNum,
                                   std::vector<Entity*>& targets);
    /// The camp filter: `Enemy` other camps only, `Friendly` the source's camp only (the source included), any other
    /// value every entity.
    static bool IsMatchTargetType(SkillTargetType type, const Entity* src, const Entity* dst);
    /// The range row's height band, then its shape placed at the source's actor.
    static bool IsInSkillRange(const Entity* src, const Entity* dst, const RangeCfg& range);
    /// The registry's entities that may be in the range row's shape at the source, in registry order, for
    /// `IsInSkillRange` to test: the entities near the source's actor (in `scratch`), or the whole registry.
    static const std::vector<Entity*>& RangeCandidates(const Entity* src, const RangeCfg& range,
                                                       std::vector<Entity*>& scratch);
    /// The target's foot at most `upVal` above the source, or its top at most `downVal` below it.
    static bool IsCanAttack4Height(float srcY, float dstY, float dstHeight, float upVal, float downVal);
};

}  // namespace stage
