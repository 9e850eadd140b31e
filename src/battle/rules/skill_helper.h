#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/entity/entity_grid.h"
#include "battle/entity/entity_mgr.h"
#include "platform/math/vector.h"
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
    /// The camps that the filter can take from, for a scan of the entity grid to leave the others out.
    static EntityGrid::Camps CampsOf(SkillTargetType type, const Entity* src);
    /// Whether `SelectSkillTarget` picks the nearest for that type (unknown types included).
    static bool PicksNearest(SkillSelectType type);
    /// The range row's height band, then its shape placed at the source's actor.
    static bool IsInSkillRange(const Entity* src, const Entity* dst, const RangeCfg& range);
    /// The registry's entities that may be in the range row's shape at the source and pass the filter of `type`,
    /// in registry order, for `IsInSkillRange` to test: the entities near the source's actor (in `scratch`), or the
    /// whole registry.
    static const std::vector<Entity*>& RangeCandidates(const Entity* src, const RangeCfg& range, SkillTargetType type,
                                                       std::vector<Entity*>& scratch);
    /// What `SelectSkillTarget` with the nearest pick would choose among the registry's entities that `fits` (to
    /// be true only for entities in the range row's shape at the source), without listing them: the grid's rings
    /// are searched outward until none can hold a nearer one. Nothing when the grid cannot answer: the caller lists
    /// the candidates instead.
    template <class Fits>
    static std::optional<Entity*> FindNearest(Entity* src, const RangeCfg& range, SkillTargetType type, Fits&& fits);
    /// The target's foot at most `upVal` above the source, or its top at most `downVal` below it.
    static bool IsCanAttack4Height(float srcY, float dstY, float dstHeight, float upVal, float downVal);

    /// The nearest pick's rule, over candidates offered in any order: the least distance, the earliest in registry
    /// order among equals; the source only when no other candidate is offered.
    struct NearestPick {
        explicit NearestPick(Entity* source) : src(source) {}
        void Offer(Entity* e, float distance, uint64_t order) {
            if (e == src) {
                hasSrc = true;
            } else if (!best || distance < bestDistance || (distance == bestDistance && order < bestOrder)) {
                best = e;
                bestDistance = distance;
                bestOrder = order;
            }
        }
        Entity* Result() const { return best ? best : hasSrc ? src : nullptr; }

        Entity* src;
        Entity* best = nullptr;
        float bestDistance = 0;
        uint64_t bestOrder = 0;
        bool hasSrc = false;
    };

private:
    /// Where a scan for the range row's shape at the source centres, and how far it reaches; false when the grid
    /// cannot narrow it (no actor, or an offset range, which is placed from the transform).
    static bool _ScanArea(const Entity* src, const RangeCfg& range, Vec3& at, float& reach);
    static float _SqrDistance(const Vec3& from, const Entity* to);
};

template <class Fits>
std::optional<Entity*> SkillHelper::FindNearest(Entity* src, const RangeCfg& range, SkillTargetType type, Fits&& fits) {
    Vec3 at;
    float reach = 0;
    if (!_ScanArea(src, range, at, reach)) return std::nullopt;
    // A distance that is not a number makes the pick depend on the order: the list decides.
    NearestPick pick(src);
    bool unordered = false;
    const bool scanned = EntityMgr::Instance().Scan(
        at.x, at.z, reach, CampsOf(type, src),
        [&](Entity* e, uint64_t order) {
            if (!fits(e)) return false;
            const float distance = e == src ? 0 : _SqrDistance(at, e);
            if (std::isnan(distance)) return unordered = true;
            pick.Offer(e, distance, order);
            return false;
        },
        [&](float bound) { return !pick.best || bound * bound <= pick.bestDistance; });
    if (!scanned || unordered) return std::nullopt;
    return pick.Result();
}

}  // namespace stage
