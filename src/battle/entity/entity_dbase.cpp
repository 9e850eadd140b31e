#include "battle/entity/entity_dbase.h"

#include "battle/entity/entity.h"
#include "battle/entity/entity_grid.h"
#include "config/battle_cfgs.h"

namespace stage {

void EntityDbase::Init(const Property& property) {
    _f._rid = property.rid();
    _f._eType = property.eType();
}

void EntityDbase::Init(const HeroCfg& cfg) {
    _f._cfgId = cfg.id;
    _f._cfgType = cfg.type;
    _f._cfgSubType = cfg.subType;
    _f._cfgPosType = cfg.positionType;
    _f._cfgAttackType = cfg.attackType;
    _f._restrainId = cfg.advantageID;
}

void EntityDbase::Init(int lv, const HeroLevelCfg& lvCfg) {
    _f._level = lv;
    _f._modelId = lvCfg.modelId;
    _f._attackId = lvCfg.attackId;
    _f._skills.assign(lvCfg.skillID.begin(), lvCfg.skillID.end());
    size(&lvCfg.size);
    _f._viewRangeId = lvCfg.viewRangeID;
    // The range table logs its own line for a missing row; the sight then stays 0.
    if (const RangeCfg* range = RangeCfgMgr::GetById(_f._viewRangeId)) {
        _f._viewRange = range->rangeSize1;
        _f._viewRangeUp = range->rangeUpHigh;
        _f._viewRangeDown = range->rangeDownHigh;
    } else {
        _f._viewRange = _f._viewRangeUp = _f._viewRangeDown = 0;
    }
    _f._baseHp = lvCfg.baseHp;
    _f._basePhyDef = _f._phyDef = lvCfg.baseDef;
    _f._baseMacDef = _f._macDef = lvCfg.baseMDef;
    _f._baseAtkVal = _f._atkVal = lvCfg.baseAtk;
    _f._baseHitVal = _f._hitVal = lvCfg.hit;
    _f._baseDodge = _f._dodge = lvCfg.dodge;
    _f._baseBlock = _f._block = lvCfg.block;
    _f._baseCrit = _f._crit = lvCfg.critical;
    _f._baseAtkSpeed = _f._atkSpeed = lvCfg.atkSpeed;
    _f._baseSpeed = _f._speed = lvCfg.moveSpeed;
    _f._baseCritDmg = _f._critDmg = lvCfg.criticalDMG;
    // hp before maxHp, so the ratio comes out at 1.
    hp(lvCfg.baseHp);
    maxHp(lvCfg.baseHp);
}

void EntityDbase::campType(int value) {
    if (value == _f._campType) return;
    _f._campType = value;
    EntityGrid::NoteCampChange();
}

void EntityDbase::radius(float value) {
    _f._radius = value;
    EntityGrid::NoteRadius(value);
}

void EntityDbase::size(const std::vector<float>* value) {
    if (!value) {
        _f._size.clear();
        _f._radius = _f._height = 0;
        return;
    }
    _f._size.assign(value->begin(), value->end());
    if (_f._size.empty()) return;
    radius(_f._size[0]);
    if (_f._size.size() == 2) _f._height = _f._size[1];
}

void EntityDbase::hp(int value) {
    _f._hp = value;
    _f._hpPercent = _f._maxHp == 0 ? 0.0f : static_cast<float>(static_cast<double>(_f._hp) / _f._maxHp);
}

void EntityDbase::maxHp(int value) {
    _f._maxHp = value;
    _f._hpPercent = _f._maxHp == 0 ? 0.0f : static_cast<float>(static_cast<double>(_f._hp) / _f._maxHp);
}

void EntityDbase::OnReuse() {
    Dbase::OnReuse();
    // A record of the pool starts as a new one: nothing of its last owner is left for the next.
    // The lists keep their room, so that a warm pool allocates nothing.
    std::vector<int> skills = std::move(_f._skills);
    std::vector<float> size = std::move(_f._size);
    skills.clear();
    size.clear();
    _f = Fields();
    _f._skills = std::move(skills);
    _f._size = std::move(size);
}

}  // namespace stage
