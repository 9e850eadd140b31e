#pragma once

#include <string>
#include <vector>

#include "battle/battle_test.h"

namespace stage {

class CastArgs;
class Entity;

/// The battle with the damage rules: settings of 100 for each denominator, a block reduction of 0.3 and a defence
/// adjustment of 100, and the action sets "Hit" (one attack in range 2), "Charge" and "Slam". Hero 2001 has the skills
/// 901 (priority 1) and 902 (priority 5) and the normal attack 900.
class RulesTest : public BattleTest {
protected:
    static constexpr int HERO = 2;
    static constexpr int MONSTER = 3;

    RulesTest();
    /// Starts the battle and the damage rules.
    void StartRules();
    /// An entity at x, camp 1 for a hero and 2 for a monster unless given.
    Entity* Spawn(int eType, float x, int camp = 0, int cfgId = 1001);

    /// The cast arguments of the act set playing last on the entity's actor.
    static const CastArgs* LastCast(const Entity* e);
};

}  // namespace stage
