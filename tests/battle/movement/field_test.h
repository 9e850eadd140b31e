#pragma once

#include <string>
#include <vector>

#include "battle/battle_test.h"
#include "platform/math/vector.h"

namespace stage {

class Entity;
class NavGrid;

/// A battlefield: a grid of 60 × 8 nodes of half a unit about the origin (x from −14.75 to 14.75, z from −1.75 to
/// 1.75), borders at ±14, the damage settings, and three kinds of unit, all with a "Move" set:
/// - 3001 "knight": melee ("Hit", one hit in range 1.5 for 40), view 6, speed 2, 300 hp;
/// - 3002 "archer": shoots (group 1: one straight projectile of range 8 and speed 8, hit radius 0.5, for 30), view 6,
///   shooting range 5, speed 1.5, 200 hp;
/// - 3003 "lancer": shoots piercing projectiles (group 2: range 10, at most 3 hits, one a target, each adding the
///   slowing buff 1) and has the knight's hit, view 6, speed 1.5, 250 hp.
/// Heroes are camp 1 and march right; monsters camp 2 and march left.
class FieldTest : public BattleTest {
protected:
    static constexpr int HERO = 2;
    static constexpr int MONSTER = 3;
    static constexpr int BUILDING = 6;
    static constexpr int KNIGHT = 3001;
    static constexpr int ARCHER = 3002;
    static constexpr int LANCER = 3003;

    FieldTest();
    /// Starts the battle with the grid, the clocks and the damage rules.
    void StartField();
    /// An entity at (x, 0, z): camp 1 marching right for a hero, camp 2 marching left otherwise.
    Entity* Spawn(int eType, int cfgId, float x, float z = 0);
    /// Advances until `done` holds or `maxFrames` frames of 20 ms have run; the frames run.
    int RunUntil(const std::function<bool()>& done, int maxFrames);
    /// Living entities of the camp.
    int Alive(int camp) const;

    NavGrid* grid = nullptr;
};

}  // namespace stage
