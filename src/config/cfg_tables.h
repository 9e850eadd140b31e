/*
 * Holds the row classes as one type list and walks it at compile time, so code that handles each
 * table needs no list of its own.
 */
#pragma once

#include <tuple>
#include <type_traits>

#include "config/battle_cfgs.h"
#include "config/shell_cfgs.h"

namespace stage {

/// The 27 tables.
using CfgTables = std::tuple<AdvantageCfg, AmmoCfg, AmmoGroupCfg, BattleGlobalConfigCfg, BuffCfg, BuildingCfg,
                             BuildingHangerCfg, BuildingPathCfg, DamageCfg, EffectCfg, GameSetCfg, GlobalConfigCfg,
                             HeroCfg, HeroLevelCfg, ModelCfg, RangeCfg, ResourceCfg, SceneCfg, SceneBuildingCfg,
                             SceneResCfg, SkillCfg, SoundCfg, TextCfg, TrapCfg, UICfg, UIFxCfg, UIMiscCfg>;

/// Calls `visit` with `std::type_identity<Row>` of each row class.
template <class Visit>
void ForEachCfgTable(Visit&& visit) {
    // The null pointer only carries the tuple's type, from which `Rows` is deduced; no row is
    // built, and the fold visits in tuple order.
    [&]<class... Rows>(std::tuple<Rows...>*) {
        (visit(std::type_identity<Rows>{}), ...);
    }(static_cast<CfgTables*>(nullptr));
}

}  // namespace stage
