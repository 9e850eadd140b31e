/*
 * Decides whom a skill may reach and whom it prefers among them. A search starts from
 * RangeCandidates, a rough set that the caller still has to pass through IsMatchTargetType and
 * IsInSkillRange; SelectSkillTarget then picks one entity, or SelectSkillTargets cuts the list
 * down in place. The selection rules stand in two tables indexed by the selection type, with
 * nearest as the fallback. Sorting rules write their key into each entity's sortVal, so that value
 * holds only until the next selection.
 */
#include "battle/rules/skill_helper.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/util/math_util.h"
#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_util.h"
#include "battle/util/btle_util.h"
#include "config/battle_cfgs.h"

namespace stage {

namespace {

using Targets = std::vector<Entity*>;

// An entity without an actor counts as standing at the origin, so its distance is still a number
// and it stays in the selection.
Vec3 PosOf(const Entity* e) {
    Actor* actor = e ? e->actor() : nullptr;
    return actor ? actor->position() : Vec3(0);
}

float SqrDistance(const Entity* src, const Entity* dst) {
    // Distances are only compared with each other, so the square gives the same order without a
    // root.
    return MathUtil::SqrDistance(PosOf(src), PosOf(dst));
}

// hp / maxHp in float; 0 for a maxHp of 0 or less, so that no sort ever sees a NaN.
float HpRatio(const Entity* e) {
    const EntityDbase* d = e->dbase();
    if (!d || d->maxHp() <= 0) return 0;
    return static_cast<float>(d->hp()) / static_cast<float>(d->maxHp());
}

// The value that a selection type compares with `val`.
int TypeValue(const Entity* e, SkillSelectType type) {
    const EntityDbase* d = e->dbase();
    // Without a dbase the value is 0, so such an entity still matches a skill whose val is 0.
    if (!d) return 0;
    switch (type) {
        case SkillSelectType::SubType:
            return d->cfgSubType();
        case SkillSelectType::PosType:
            return d->cfgPosType();
        case SkillSelectType::AttackType:
            return d->cfgAttackType();
        default:
            return 0;
    }
}

bool Matches(const Entity* e, SkillSelectType type, int val) {
    // Building is a yes or no question and ignores val; it has to be answered before TypeValue,
    // which has no case for it.
    if (type == SkillSelectType::Building) return e->IsBuilding();
    return TypeValue(e, type) == val;
}

// Ascending (or descending) by `sortVal`, equal keys in list order.
void SortBySortVal(Targets& targets, bool descending) {
    // Both comparisons must stay strict, because the sort requires that equal keys compare false
    // in either direction.
    std::stable_sort(targets.begin(), targets.end(), [descending](const Entity* a, const Entity* b) {
        return descending ? a->sortVal > b->sortVal : a->sortVal < b->sortVal;
    });
}

void SortByDistance(Entity* src, Targets& targets) {
    // The key is worked out once per entity, ahead of the sort, instead of on every comparison.
    for (Entity* e : targets) e->sortVal = SqrDistance(src, e);
    SortBySortVal(targets, false);
}

void Trim(Targets& targets, int maxNum) {
    // Expects a positive maxNum: a negative one would turn into a huge size and trim nothing.
    // SelectSkillTargets returns early for such values.
    if (targets.size() > static_cast<size_t>(maxNum)) targets.resize(static_cast<size_t>(maxNum));
}

// ---- One target ----

Entity* SelectTargetByNearest(Entity* src, Targets& targets, int) {
    SkillHelper::NearestPick pick(src);
    for (size_t at = 0; at < targets.size(); ++at) {
        Entity* e = targets[at];
        pick.Offer(e, e == src ? 0 : SqrDistance(src, e), at);
    }
    return pick.Result();
}

// Among the candidates of that type value (the source included), the nearest; else the nearest of all.
template <SkillSelectType TYPE>
Entity* SelectTargetByType(Entity* src, Targets& targets, int val) {
    Entity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Entity* e : targets) {
        if (!Matches(e, TYPE, val)) continue;
        const float distance = SqrDistance(src, e);
        // The test for no best yet accepts the first match even at an infinite distance. The
        // strict comparison keeps the earlier of two equally near ones.
        if (!best || distance < bestDistance) {
            best = e;
            bestDistance = distance;
        }
    }
    return best ? best : SelectTargetByNearest(src, targets, val);
}

// Among equal ratios the last wins.
Entity* SelectTargetByMaxHp(Entity*, Targets& targets, int) {
    Entity* best = nullptr;
    float bestRatio = -std::numeric_limits<float>::infinity();
    for (Entity* e : targets) {
        const float ratio = HpRatio(e);
        // Targets at full hp all have ratio 1, so ties are common: with 0.5, 1 and 1 the third is
        // chosen.
        if (ratio >= bestRatio) {
            best = e;
            bestRatio = ratio;
        }
    }
    return best;
}

// Among equal ratios the first wins.
Entity* SelectTargetByMinHp(Entity*, Targets& targets, int) {
    Entity* best = nullptr;
    float bestRatio = std::numeric_limits<float>::infinity();
    for (Entity* e : targets) {
        const float ratio = HpRatio(e);
        if (ratio < bestRatio) {
            best = e;
            bestRatio = ratio;
        }
    }
    return best;
}

Entity* SelectTargetByBuilding(Entity* src, Targets& targets, int) {
    // The sort reorders the caller's list, so the first building met in the loop is the nearest
    // one.
    SortByDistance(src, targets);
    for (Entity* e : targets) {
        if (e->IsBuilding()) return e;
    }
    // With no building, the front is the nearest target of all. The list cannot be empty here, as
    // SelectSkillTarget returns earlier for that.
    return targets.front();
}

// ---- Trimmed lists ----

void SelectTargetsByNearest(Entity* src, Targets& targets, int, int maxNum) {
    SortByDistance(src, targets);
    Trim(targets, maxNum);
}

// Nearest first, then the matching ones swapped to the front in that order.
template <SkillSelectType TYPE>
void SelectTargetsByType(Entity* src, Targets& targets, int val, int maxNum) {
    SortByDistance(src, targets);
    size_t write = 0;
    for (size_t read = 0; read < targets.size(); ++read) {
        if (!Matches(targets[read], TYPE, val)) continue;
        // With a, B, c, D by distance and B and D matching, the swaps give B, D, c, a. The
        // matching ones stay nearest first, but the others may change places, so a trim to 3 keeps
        // c and drops a.
        std::swap(targets[read], targets[write]);
        ++write;
    }
    Trim(targets, maxNum);
}

template <bool DESCENDING>
void SelectTargetsByHp(Entity*, Targets& targets, int, int maxNum) {
    // Equal ratios stay in list order here, so at the highest hp the front of this list can be
    // another entity than the one SelectTargetByMaxHp returns.
    for (Entity* e : targets) e->sortVal = HpRatio(e);
    SortBySortVal(targets, DESCENDING);
    Trim(targets, maxNum);
}

using SelectHandler = Entity* (*)(Entity*, Targets&, int);
using MultiSelectHandler = void (*)(Entity*, Targets&, int, int);

// By SkillSelectType value.
constexpr std::array<SelectHandler, 7> SELECT_HANDLERS = {
    SelectTargetByNearest,
    SelectTargetByType<SkillSelectType::SubType>,
    SelectTargetByType<SkillSelectType::PosType>,
    SelectTargetByType<SkillSelectType::AttackType>,
    SelectTargetByMaxHp,
    SelectTargetByMinHp,
    SelectTargetByBuilding,
};
// Indexed by the same value as SELECT_HANDLERS, so both tables need the same order and length. A
// new selection type needs an entry in each, or it falls back to nearest.
constexpr std::array<MultiSelectHandler, 7> MULTI_SELECT_HANDLERS = {
    SelectTargetsByNearest,
    SelectTargetsByType<SkillSelectType::SubType>,
    SelectTargetsByType<SkillSelectType::PosType>,
    SelectTargetsByType<SkillSelectType::AttackType>,
    SelectTargetsByHp<true>,
    SelectTargetsByHp<false>,
    SelectTargetsByType<SkillSelectType::Building>,
};

template <class Handlers>
auto HandlerOf(const Handlers& handlers, SkillSelectType type) {
    // A negative type turns into a huge index, so the one comparison below catches values on both
    // sides of the table and gives them the nearest rule.
    const auto index = static_cast<size_t>(static_cast<int>(type));
    return index < handlers.size() ? handlers[index] : handlers[0];
}

}  // namespace

Entity* SkillHelper::SelectSkillTarget(Entity* src, SkillSelectType type, int val, std::vector<Entity*>& targets) {
    if (targets.empty()) return nullptr;
    // A single candidate is returned whatever the rule says, even if it does not match the type
    // value.
    if (targets.size() == 1) return targets.front();
    return HandlerOf(SELECT_HANDLERS, type)(src, targets, val);
}

void SkillHelper::SelectSkillTargets(Entity* src, SkillSelectType type, int val, int maxNum,
                                     std::vector<Entity*>& targets) {
    // A maxNum of 0 or less means no limit. When all targets fit, the list is left unsorted: three
    // targets with a maxNum of 3 keep the order they came in, so callers cannot count on a sorted
    // result.
    if (maxNum <= 0 || static_cast<size_t>(maxNum) >= targets.size()) return;
    HandlerOf(MULTI_SELECT_HANDLERS, type)(src, targets, val, maxNum);
}

bool SkillHelper::IsMatchTargetType(SkillTargetType type, const Entity* src, const Entity* dst) {
    switch (type) {
        case SkillTargetType::Friendly:
            return EntityExt::IsFriendly(src, dst);
        case SkillTargetType::Enemy:
            return EntityExt::IsEnemy(src, dst);
        // Any other target type accepts every entity, whatever its camp.
        default:
            return true;
    }
}

bool SkillHelper::IsInSkillRange(const Entity* src, const Entity* dst, const RangeCfg& range) {
    Actor* srcActor = src ? src->actor() : nullptr;
    Actor* dstActor = dst ? dst->actor() : nullptr;
    if (!srcActor || !dstActor || !dst->dbase()) return false;
    const Vec3 dstPos = dstActor->position();
    // The height is compared first, so the shape test runs only for targets within the vertical
    // reach.
    if (!IsCanAttack4Height(srcActor->position().y, dstPos.y, dst->dbase()->height(), range.rangeUpHigh,
                            range.rangeDownHigh)) {
        return false;
    }
    return BtleUtil::IsIn2DShapeRange(*srcActor, static_cast<ShapeType>(range.rangeType), range.rangeSize1,
                                      range.rangeSize2, range.posOffset, dstPos, dst->dbase()->radius());
}

// Has to let through at least what IsMatchTargetType accepts, since an entity filtered out here
// never gets to that test.
EntityGrid::Camps SkillHelper::CampsOf(SkillTargetType type, const Entity* src) {
    switch (type) {
        case SkillTargetType::Friendly:
            return EntityGrid::Camps::FriendsOf(src);
        case SkillTargetType::Enemy:
            return EntityGrid::Camps::EnemiesOf(src);
        default:
            return EntityGrid::Camps::All();
    }
}

bool SkillHelper::PicksNearest(SkillSelectType type) {
    // Compares the handlers and not the type, so an unknown type that falls back to nearest also
    // counts as nearest.
    return HandlerOf(SELECT_HANDLERS, type) == SELECT_HANDLERS[0];
}

bool SkillHelper::_ScanArea(const Entity* src, const RangeCfg& range, Vec3& at, float& reach) {
    Actor* own = src ? src->actor() : nullptr;
    // An offset moves the shape away from the actor, so a circle around the actor might not cover
    // it. The false result leaves at and reach untouched and makes the caller take all entities.
    if (!own || range.posOffset != Vec3(0)) return false;
    at = own->position();
    reach = BtleUtil::ShapeReach(static_cast<ShapeType>(range.rangeType), range.rangeSize1, range.rangeSize2);
    return true;
}

float SkillHelper::_SqrDistance(const Vec3& from, const Entity* to) {
    return MathUtil::SqrDistance(from, PosOf(to));
}

const std::vector<Entity*>& SkillHelper::RangeCandidates(const Entity* src, const RangeCfg& range, SkillTargetType type,
                                                         std::vector<Entity*>& scratch) {
    EntityMgr& registry = EntityMgr::Instance();
    Vec3 at;
    float reach = 0;
    // This is the registry's own list, not scratch, and it is not filtered by camp. Callers have
    // to read the returned reference and keep scratch until they are done with it.
    if (!_ScanArea(src, range, at, reach)) return registry.entityList();
    return registry.Near(at.x, at.z, reach, scratch, CampsOf(type, src));
}

bool SkillHelper::IsCanAttack4Height(float srcY, float dstY, float dstHeight, float upVal, float downVal) {
    const float dy = dstY - srcY;
    // Upwards only the target's position counts; downwards its height is added, so its top has to
    // come within reach. From 0 with a downVal of 1, a target of height 2 at -3 gives 0 and is
    // reached, while at -4 it gives -1 and is not.
    return dy >= 0 ? dy <= upVal : dy + dstHeight + downVal >= 0;
}

}  // namespace stage
