/*
 * Describes the battle's configuration tables as plain row structs, each carrying what a loader
 * needs to fill it. TABLE names the table, and COLUMNS lists pointers to the row's fields in cell
 * order, so the type and place of every cell follow from the struct itself. A manager type beside
 * each struct gives access to its rows. Adding, removing or moving a column means changing the
 * field and its entry in COLUMNS together.
 */
#pragma once

#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "config/new_conf_mgr_base.h"

namespace stage {

// The tables of the battle: one row class a table, its fields in cell order.

/// Restraint bonuses between hero classes: masks over the hero class values.
struct AdvantageCfg {
    // The numeric fields have initialisers so that a default-made row, such as
    // CfgRows::emplace_back builds, starts with defined values and not with leftover memory.
    int id = 0;
    float addDmgRate = 0;
    float reduceDmgRate = 0;
    // The masks come in add and reduce pairs, like the two rates above. One number can name
    // several classes, so test it with a bitwise and, not with equality: 5 is binary 101 and has
    // two bits set, while 0 matches nothing.
    int addDmgType = 0;
    int reduceDmgType = 0;
    int addSubType = 0;
    int reduceSubType = 0;
    int addPositionType = 0;
    int reducePositionType = 0;
    int addAttackType = 0;
    int reduceAttackType = 0;

    // The optional third value, given for some tables below, is a failure message in which {0}
    // marks the place of the id.
    static constexpr CfgTableInfo TABLE{"Advantage", 18657427};
    // This must stand after the fields: the initialiser of a static member is read where it is
    // written, so it can only name members already declared. The tuple's type is deduced from the
    // pointers, so changing a field's type changes the column's type as well.
    static constexpr auto COLUMNS = std::tuple{&AdvantageCfg::id,
                                               &AdvantageCfg::addDmgRate,
                                               &AdvantageCfg::reduceDmgRate,
                                               &AdvantageCfg::addDmgType,
                                               &AdvantageCfg::reduceDmgType,
                                               &AdvantageCfg::addSubType,
                                               &AdvantageCfg::reduceSubType,
                                               &AdvantageCfg::addPositionType,
                                               &AdvantageCfg::reducePositionType,
                                               &AdvantageCfg::addAttackType,
                                               &AdvantageCfg::reduceAttackType};
};
using AdvantageCfgMgr = IdCfgMgr<AdvantageCfg>;

/// Projectiles.
struct AmmoCfg {
    int id = 0;
    CfgText desc;
    int type = 0;
    int effectId = 0;
    float size = 0;
    int shootType = 0;
    /// 2: parabolic flight under gravity.
    int moveType = 0;
    float range = 0;
    float angle = 0;
    float speed = 0;
    float acceleration = 0;
    float maxSpeed = 0;
    int hitInterval = 0;
    int hitTimes = 0;
    int dmgTimes = 0;
    // The braces value-initialise the vector, so a default-made row does not depend on Vec3 having
    // initialisers of its own.
    Vec3 deviation{};
    int pierce = 0;
    int dmgID = 0;
    // A list, unlike dmgID above, so one projectile row can name several traps or none.
    std::vector<int> trapID;
    int delayTime = 0;
    int bornShake = 0;
    int bornEffect = 0;
    int bornSound = 0;
    int attackEffect = 0;
    int addBuff = 0;
    int behitSound = 0;

    static constexpr CfgTableInfo TABLE{"Ammo", 3618600, "List<AmmoCfg> GetById Failed:子弹注册表.xlsx id {0}"};
    // Many neighbouring columns are ints, so swapping two of them, say hitTimes and dmgTimes,
    // still compiles and quietly exchanges their values. Check the order against the table, not
    // against the compiler.
    static constexpr auto COLUMNS =
        std::tuple{&AmmoCfg::id,          &AmmoCfg::desc,       &AmmoCfg::type,         &AmmoCfg::effectId,
                   &AmmoCfg::size,        &AmmoCfg::shootType,  &AmmoCfg::moveType,     &AmmoCfg::range,
                   &AmmoCfg::angle,       &AmmoCfg::speed,      &AmmoCfg::acceleration, &AmmoCfg::maxSpeed,
                   &AmmoCfg::hitInterval, &AmmoCfg::hitTimes,   &AmmoCfg::dmgTimes,     &AmmoCfg::deviation,
                   &AmmoCfg::pierce,      &AmmoCfg::dmgID,      &AmmoCfg::trapID,       &AmmoCfg::delayTime,
                   &AmmoCfg::bornShake,   &AmmoCfg::bornEffect, &AmmoCfg::bornSound,    &AmmoCfg::attackEffect,
                   &AmmoCfg::addBuff,     &AmmoCfg::behitSound};
};
using AmmoCfgMgr = IdCfgMgr<AmmoCfg>;

/// Projectiles fired together; entry i of each list belongs to the i-th of `ammoIds`.
struct AmmoGroupCfg {
    int id = 0;
    // The length of this list is the number of projectiles in the group. The lists beside it are
    // separate vectors and nothing here makes them equally long, so check an index against the
    // list it is used on.
    std::vector<int> ammoIds;
    std::vector<Vec3> offsetSet;
    std::vector<float> rotateSet;
    std::vector<float> rotateSetY;
    // A single number for the whole group, not one per projectile like the lists around it.
    float rotateAdd = 0;
    std::vector<int> delayedTime;
    int bornSound = 0;

    static constexpr CfgTableInfo TABLE{"AmmoGroup", 21441280};
    static constexpr auto COLUMNS = std::tuple{
        &AmmoGroupCfg::id,         &AmmoGroupCfg::ammoIds,   &AmmoGroupCfg::offsetSet,   &AmmoGroupCfg::rotateSet,
        &AmmoGroupCfg::rotateSetY, &AmmoGroupCfg::rotateAdd, &AmmoGroupCfg::delayedTime, &AmmoGroupCfg::bornSound};
};
using AmmoGroupCfgMgr = IdCfgMgr<AmmoGroupCfg>;

/// Battle constants, one a row.
struct BattleGlobalConfigCfg {
    // The key is text, whereas the other tables here are keyed by int, so this manager is asked
    // with a name and not a number.
    CfgText id;
    CfgText data;
    // A row has a slot for each kind of value, and the reader must know which one its constant
    // uses. A 0 here may be a written zero or just the default; the row alone does not tell them
    // apart.
    int intData = 0;
    float floatData = 0;
    std::vector<CfgText> strArrData;

    static constexpr CfgTableInfo TABLE{"BattleGlobalConfig", 78209548,
                                        "List<BattleGlobalConfigCfg> GetById Failed:战斗全局配置表.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&BattleGlobalConfigCfg::id, &BattleGlobalConfigCfg::data, &BattleGlobalConfigCfg::intData,
                   &BattleGlobalConfigCfg::floatData, &BattleGlobalConfigCfg::strArrData};
};
using BattleGlobalConfigCfgMgr = IdCfgMgr<BattleGlobalConfigCfg>;

// Effects put on a unit for a time. The flags of efectType combine: 0x1 + 0x4 = 5 locks both the
// normal attack and movement, so test single bits. attribs is read in steps of three, so six
// numbers are two entries, starting at 0 and 3, and its length should be a multiple of three. As
// type starts at 0, a row that leaves it unset counts as harmful.
struct BuffCfg {
    int id = 0;
    /// 0x1 locks the normal attack, 0x2 skills, 0x4 movement, 0x8 stuns, 0x10 freezes, 0x20 refuses harmful buffs.
    int efectType = 0;
    int overlay = 0;
    int time = 0;
    int applyTimes = 0;
    int interval = 0;
    int immediately = 0;
    int dmgID = 0;
    /// 0: harmful.
    int type = 0;
    /// Triples of calculation kind, attribute kind, value.
    std::vector<int> attribs;
    int shield = 0;
    int fxId = 0;
    int uIFxId = 0;
    CfgText desc;

    static constexpr CfgTableInfo TABLE{"Buff", 3160674, "List<BuffCfg> GetById Failed:BUFF表.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&BuffCfg::id,       &BuffCfg::efectType,   &BuffCfg::overlay, &BuffCfg::time, &BuffCfg::applyTimes,
                   &BuffCfg::interval, &BuffCfg::immediately, &BuffCfg::dmgID,   &BuffCfg::type, &BuffCfg::attribs,
                   &BuffCfg::shield,   &BuffCfg::fxId,        &BuffCfg::uIFxId,  &BuffCfg::desc};
};
using BuffCfgMgr = IdCfgMgr<BuffCfg>;

struct BuildingCfg {
    int id = 0;
    int heroId = 0;
    std::vector<int> hangers;
    std::vector<int> pathIds;
    // An int used as a yes or no, like isSettlement and isSetGround below, while EffectCfg has
    // real bools. Turning it into a bool would change its column type in COLUMNS too.
    int isBuildingNav = 0;

    static constexpr CfgTableInfo TABLE{"Building", 14978363};
    static constexpr auto COLUMNS = std::tuple{&BuildingCfg::id, &BuildingCfg::heroId, &BuildingCfg::hangers,
                                               &BuildingCfg::pathIds, &BuildingCfg::isBuildingNav};
};
using BuildingCfgMgr = IdCfgMgr<BuildingCfg>;

// Points that belong to a building, each with its own position. The row carries a heroId and a
// buildingId, so it can be read without going through the building's own list of hangers.
struct BuildingHangerCfg {
    int id = 0;
    int type = 0;
    Vec3 pos{};
    int heroId = 0;
    int buildingId = 0;

    static constexpr CfgTableInfo TABLE{"BuildingHanger", 52239474};
    static constexpr auto COLUMNS =
        std::tuple{&BuildingHangerCfg::id, &BuildingHangerCfg::type, &BuildingHangerCfg::pos,
                   &BuildingHangerCfg::heroId, &BuildingHangerCfg::buildingId};
};
using BuildingHangerCfgMgr = IdCfgMgr<BuildingHangerCfg>;

// One way through a building, given by its two ends; BuildingCfg holds a list of path ids, so a
// building can have several or none.
struct BuildingPathCfg {
    int id = 0;
    Vec3 entrancePos{};
    Vec3 exitPos{};

    static constexpr CfgTableInfo TABLE{"BuildingPath", 34602672,
                                        "List<BuildingPathCfg> GetById Failed:建筑路径表.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&BuildingPathCfg::id, &BuildingPathCfg::entrancePos, &BuildingPathCfg::exitPos};
};
using BuildingPathCfgMgr = IdCfgMgr<BuildingPathCfg>;

// What one hit does. The values of dmgType are separate bits, so they can be combined in a mask: 1
// + 2 = 3 covers physical and magic but not cure. The default 0 is none of the three. hitBack and
// hitFly are lists that start empty, so check their size before reading an entry.
struct DamageCfg {
    int id = 0;
    /// 1 physical, 2 magic, 4 cure.
    int dmgType = 0;
    int bastAttrType = 0;
    float percentVal = 0;
    int fixVal = 0;
    std::vector<float> hitBack;
    std::vector<float> hitFly;

    static constexpr CfgTableInfo TABLE{"Damage", 7578535};
    static constexpr auto COLUMNS =
        std::tuple{&DamageCfg::id,     &DamageCfg::dmgType, &DamageCfg::bastAttrType, &DamageCfg::percentVal,
                   &DamageCfg::fixVal, &DamageCfg::hitBack, &DamageCfg::hitFly};
};
using DamageCfgMgr = IdCfgMgr<DamageCfg>;

// Visual effects: which asset to show and how to show it. The asset is given by two texts, a path
// and a name, as in ModelCfg.
struct EffectCfg {
    int id = 0;
    CfgText memo;
    CfgText assetPath;
    CfgText assetName;
    int time = 0;
    Vec3 scale{};
    float offset = 0;
    bool isLoop = false;
    bool isTail = false;

    static constexpr CfgTableInfo TABLE{"Effect", 9057164};
    static constexpr auto COLUMNS = std::tuple{&EffectCfg::id,        &EffectCfg::memo,   &EffectCfg::assetPath,
                                               &EffectCfg::assetName, &EffectCfg::time,   &EffectCfg::scale,
                                               &EffectCfg::offset,    &EffectCfg::isLoop, &EffectCfg::isTail};
};
using EffectCfgMgr = IdCfgMgr<EffectCfg>;

/// Every unit kind: heroes, monsters, the bodies of buildings and traps.
struct HeroCfg {
    // The kind's number, which is the c in the level keys of HeroLevelCfg: kind 1203 has its
    // levels at 120300 + n.
    int id = 0;
    CfgText name;
    CfgText desc;
    int icon = 0;
    int modelIcon = 0;
    int showID = 0;
    int quality = 0;
    int type = 0;
    int subType = 0;
    int positionType = 0;
    int attackType = 0;
    // Lists such as this one start empty, so a row without the cell has no first entry to read.
    std::vector<int> property;
    int deadEffect = 0;
    int deadSound = 0;
    int unlockStage = 0;
    CfgText unlockText;
    int unlockTips = 0;
    std::vector<int> decompose;
    int advantageID = 0;
    int heroOrder = 0;
    std::vector<int> uIController;

    static constexpr CfgTableInfo TABLE{"Hero", 3632586, "List<HeroCfg> GetById Failed:英雄表.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&HeroCfg::id,          &HeroCfg::name,         &HeroCfg::desc,        &HeroCfg::icon,
                   &HeroCfg::modelIcon,   &HeroCfg::showID,       &HeroCfg::quality,     &HeroCfg::type,
                   &HeroCfg::subType,     &HeroCfg::positionType, &HeroCfg::attackType,  &HeroCfg::property,
                   &HeroCfg::deadEffect,  &HeroCfg::deadSound,    &HeroCfg::unlockStage, &HeroCfg::unlockText,
                   &HeroCfg::unlockTips,  &HeroCfg::decompose,    &HeroCfg::advantageID, &HeroCfg::heroOrder,
                   &HeroCfg::uIController};
};
using HeroCfgMgr = IdCfgMgr<HeroCfg>;

/// A unit kind at one level: the key of kind c at level n is c × 100 + n.
struct HeroLevelCfg {
    // Kind and level have no columns of their own; both are packed into this key. For levels 0 to
    // 99 they can be taken apart again: 120305 / 100 = 1203 is the kind and 120305 % 100 = 5 the
    // level.
    int levelId = 0;
    int modelId = 0;
    /// Collision radius, then height.
    std::vector<float> size;
    int viewRangeID = 0;
    int attackId = 0;
    std::vector<int> skillID;
    std::vector<int> passiveSkill;
    int baseHp = 0;
    int baseDef = 0;
    int baseMDef = 0;
    int baseAtk = 0;
    float atkSpeed = 0;
    float moveSpeed = 0;
    int critical = 0;
    float criticalDMG = 0;
    int hit = 0;
    int dodge = 0;
    int block = 0;
    int ai = 0;
    int lvUpGold = 0;
    std::vector<int> lvUpItem;
    int worth = 0;

    /// Wraps like every counter here.
    static constexpr int LevelId(int configId, int level) {
        // LevelId(1203, 5) is 1203 × 100 + 5 = 120305. Levels must stay below 100 to keep keys
        // apart, as kind 12 at level 100 gives 1300, the key of kind 13 at level 0. The sum is
        // done unsigned because signed overflow is undefined: kind 30,000,000 at level 1 gives
        // 3,000,000,001, which becomes -1,294,967,295 as an int.
        return static_cast<int>(static_cast<uint32_t>(configId) * 100u + static_cast<uint32_t>(level));
    }

    static constexpr CfgTableInfo TABLE{"HeroLevel", 19914984};
    // The key levelId comes first, in the place that id has in the other tables.
    static constexpr auto COLUMNS = std::tuple{
        &HeroLevelCfg::levelId,   &HeroLevelCfg::modelId,  &HeroLevelCfg::size,         &HeroLevelCfg::viewRangeID,
        &HeroLevelCfg::attackId,  &HeroLevelCfg::skillID,  &HeroLevelCfg::passiveSkill, &HeroLevelCfg::baseHp,
        &HeroLevelCfg::baseDef,   &HeroLevelCfg::baseMDef, &HeroLevelCfg::baseAtk,      &HeroLevelCfg::atkSpeed,
        &HeroLevelCfg::moveSpeed, &HeroLevelCfg::critical, &HeroLevelCfg::criticalDMG,  &HeroLevelCfg::hit,
        &HeroLevelCfg::dodge,     &HeroLevelCfg::block,    &HeroLevelCfg::ai,           &HeroLevelCfg::lvUpGold,
        &HeroLevelCfg::lvUpItem,  &HeroLevelCfg::worth};
};
// Derives from the base directly, unlike the other managers here, because this row's key field is
// levelId and not id.
class HeroLevelCfgMgr : public NewConfMgrBase<HeroLevelCfg> {
public:
    // Takes the packed key, not a kind: build it with HeroLevelCfg::LevelId(configId, level)
    // first. Passing a bare kind number compiles just as well but asks for a different row.
    static const HeroLevelCfg* TryGetByLevelId(int levelId) { return _TryGet(levelId); }
};

/// Unit bodies.
struct ModelCfg {
    int id = 0;
    CfgText assetPath;
    CfgText assetName;
    Vec3 scale{};
    Vec3 hpOffset{};
    // Texts by number. The map is unordered, so do not rely on the order of its entries, and since
    // rows are handed out const, look entries up with find, as operator[] needs a map it can
    // change.
    std::unordered_map<int, CfgText> hangNodes;

    static constexpr CfgTableInfo TABLE{"Model", 5577012};
    static constexpr auto COLUMNS = std::tuple{&ModelCfg::id,    &ModelCfg::assetPath, &ModelCfg::assetName,
                                               &ModelCfg::scale, &ModelCfg::hpOffset,  &ModelCfg::hangNodes};
};
using ModelCfgMgr = IdCfgMgr<ModelCfg>;

/// An area relative to a unit.
struct RangeCfg {
    // The values follow from the order, Circle 0, Square 1, Sector 2, so a new shape belongs at
    // the end; put anywhere else it would renumber those after it.
    enum ShapeType { Circle, Square, Sector };

    int id = 0;
    // Kept as an int, the type of its cell; the enum above is unscoped, so its names compare with
    // it without a cast.
    int rangeType = 0;
    float rangeSize1 = 0;
    float rangeSize2 = 0;
    float rangeUpHigh = 0;
    float rangeDownHigh = 0;
    Vec3 posOffset{};

    static constexpr CfgTableInfo TABLE{"Range", 5138880, "List<RangeCfg> GetById Failed:范围表.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&RangeCfg::id,          &RangeCfg::rangeType,     &RangeCfg::rangeSize1, &RangeCfg::rangeSize2,
                   &RangeCfg::rangeUpHigh, &RangeCfg::rangeDownHigh, &RangeCfg::posOffset};
};
using RangeCfgMgr = IdCfgMgr<RangeCfg>;

/// A building placed in a scene.
struct SceneBuildingCfg {
    int id = 0;
    int buildingId = 0;
    int isSettlement = 0;
    Vec3 obstacleSize{};
    Vec3 pos{};
    Vec3 teleportPos{};

    static constexpr CfgTableInfo TABLE{"SceneBuilding", 40800051};
    static constexpr auto COLUMNS =
        std::tuple{&SceneBuildingCfg::id,           &SceneBuildingCfg::buildingId, &SceneBuildingCfg::isSettlement,
                   &SceneBuildingCfg::obstacleSize, &SceneBuildingCfg::pos,        &SceneBuildingCfg::teleportPos};
};
using SceneBuildingCfgMgr = IdCfgMgr<SceneBuildingCfg>;

// What a skill costs in time, whom it picks and what it applies. Because target and targetType
// start at 0, a row that leaves both unset aims at the nearest enemy; having no target takes an
// explicit -1. dmgID and addBuff are lists, so one skill can carry several damages and buffs, or
// none.
struct SkillCfg {
    int id = 0;
    int icon = 0;
    int bigIcon = 0;
    CfgText name;
    int priority = 0;
    CfgText desc;
    int skillLv = 0;
    int nextID = 0;
    int skillShow = 0;
    int maxTimes = 0;
    int cdTime = 0;
    int lockTime = 0;
    CfgText actionSet;
    int inheritTarget = 0;
    /// `None` -1, `Enemy` 0, `Friendly` 1, `Self` 2.
    int target = 0;
    /// `Nearest` 0, `SubType` 1, `PosType` 2, `AttackType` 3, `MaxHp` 4, `MinHp` 5, `Building` 6.
    int targetType = 0;
    int targetVal = 0;
    int rangeID = 0;
    int attackRangeID = 0;
    std::vector<int> dmgID;
    std::vector<int> addBuff;

    static constexpr CfgTableInfo TABLE{"Skill", 5723136, "List<SkillCfg> GetById Failed:技能表.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&SkillCfg::id,        &SkillCfg::icon,          &SkillCfg::bigIcon,       &SkillCfg::name,
                   &SkillCfg::priority,  &SkillCfg::desc,          &SkillCfg::skillLv,       &SkillCfg::nextID,
                   &SkillCfg::skillShow, &SkillCfg::maxTimes,      &SkillCfg::cdTime,        &SkillCfg::lockTime,
                   &SkillCfg::actionSet, &SkillCfg::inheritTarget, &SkillCfg::target,        &SkillCfg::targetType,
                   &SkillCfg::targetVal, &SkillCfg::rangeID,       &SkillCfg::attackRangeID, &SkillCfg::dmgID,
                   &SkillCfg::addBuff};
};
using SkillCfgMgr = IdCfgMgr<SkillCfg>;

// Traps put into the battle. The body is not described here: heroId names a unit kind, as HeroCfg
// also covers the bodies of traps.
struct TrapCfg {
    int id = 0;
    int heroId = 0;
    int liveTime = 0;
    int liveNum = 0;
    int isSetGround = 0;

    static constexpr CfgTableInfo TABLE{"Trap", 3571904};
    static constexpr auto COLUMNS =
        std::tuple{&TrapCfg::id, &TrapCfg::heroId, &TrapCfg::liveTime, &TrapCfg::liveNum, &TrapCfg::isSetGround};
};
using TrapCfgMgr = IdCfgMgr<TrapCfg>;

}  // namespace stage
