/*
 * Follows entities through the registry from loading to removal: units and traps are made, hurt,
 * locked and killed, and commands are run against their handlers. A test loads an entity, keeps
 * its rid and looks it up again by that rid, because a dead entity stays registered until frames
 * advanced after its death have removed it. Records come from pools, so a pointer kept past a
 * removal or a `Clear` may belong to another entity. The expected error lists are part of each
 * contract: a refused call has to report its reason.
 */
#include "battle/entity/entity_mgr.h"

#include <gmock/gmock.h>

#include <vector>

#include "battle/actor/actor.h"
#include "battle/actor/actor_mgr.h"
#include "battle/actor/cast_args.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr_test.h"
#include "battle/entity/entity_misc_mgr.h"
#include "battle/entity/entity_util.h"
#include "battle/util/btle_scene.h"
#include "core/text/id_utility.h"

namespace stage {
namespace {

using testing::ElementsAre;

// A rid is the type shifted left by 16, or-ed with a drawn id: for a hero (2), id 5 gives 131072 +
// 5 = 131077, and 131077 >> 16 is 2 again. The scene height has to be set before loading, since it
// is the floor that a new actor is lifted to.
TEST_F(EntityMgrTest, LoadFillsTheRecordRegistersByRidAndGivesTheActorItsName) {
    BtleScene::sceneHeight = 1.5f;
    const int first = Load(HERO, 1001, 1, 4);
    const int second = Load(HERO, 1001, 1, 4, 3);
    ASSERT_GT(first, 0);
    EXPECT_NE(first, second) << "equal records, two rids";
    EXPECT_EQ(first >> 16, HERO) << "the type above bit 16";
    const Entity* e = Get(first);
    ASSERT_NE(e, nullptr);
    const EntityDbase& d = *e->dbase();
    EXPECT_EQ(d.rid(), first);
    EXPECT_EQ(d.eType(), EntityType::Hero);
    EXPECT_EQ(d.cfgId(), 1001);
    EXPECT_EQ(d.campType(), 4);
    EXPECT_EQ(d.cfgSubType(), 2);
    EXPECT_EQ(d.restrainId(), 5);
    EXPECT_EQ(d.hp(), 1000);
    EXPECT_EQ(d.maxHp(), 1000);
    EXPECT_FLOAT_EQ(d.hpPercent(), 1);
    EXPECT_EQ(d.atkVal(), d.baseAtkVal());
    EXPECT_EQ(d.macDef(), 11);
    EXPECT_FLOAT_EQ(d.radius(), 0.5f);
    EXPECT_FLOAT_EQ(d.height(), 2);
    EXPECT_FLOAT_EQ(d.viewRange(), 5);
    EXPECT_FLOAT_EQ(d.viewRangeDown(), 2);
    EXPECT_EQ(e->actor()->actorName(), std::to_string(first));
    EXPECT_EQ(ActorMgr::GetBtleActor(std::to_string(first)), e->actor());
    EXPECT_EQ(e->actor()->transform()->parent(), BtleMgr::root());
    EXPECT_FLOAT_EQ(e->actor()->yPos(), 1.5f) << "lifted to the scene height";
    EXPECT_FLOAT_EQ(Get(second)->actor()->yPos(), 3) << "above it, left alone";
    EXPECT_THAT(Mgr().entityList(), ElementsAre(e, Get(second)));
    EXPECT_EQ(Mgr().GetEntities(EntityType::Hero).size(), 2u);
    EXPECT_NE(e->miscMgr(), nullptr);
}

// Each call gets past what stopped the one before or fails on another kind of record: no such
// hero, a known hero without a level 9, a type that the registry does not make, and a building id
// without a config.
TEST_F(EntityMgrTest, LoadsThatCannotMakeAnEntityReturnZeroAndRegisterNothing) {
    EXPECT_EQ(Load(HERO, 4242), 0);
    EXPECT_EQ(Load(HERO, 1001, 9), 0);
    EXPECT_EQ(Load(4, 1001), 0);
    EXPECT_EQ(Load(6, 77), 0);
    ExpectErrors({"Hero cfg is not found, cfgId = 4242", "Hero level cfg is not found, cfgId = 1001, level = 9",
                  "[EntityMgr] Unknow entityType = SceneObj", "Scene building cfg not found, id = 77"});
    // A failed load must not leave an actor behind either, or it would stand in the scene with no
    // entity to remove it.
    EXPECT_TRUE(Mgr().entityList().empty());
    EXPECT_TRUE(ActorMgr::actors().empty());
}

// From 1000 hp, 750 damage leaves 250, so the percentage is 250 / 1000 = 0.25; it has to be
// refreshed with every change of hp. The first argument is the rid of the source, which becomes
// the killer when the blow is deadly.
TEST_F(EntityMgrTest, DamageCureAndDeathKeepHpWithinItsBounds) {
    Entity* e = Get(Load(HERO, 1001));
    e->OnReceiveDmg(9, 1, -50);
    EXPECT_EQ(e->dbase()->hp(), 1000) << "a negative damage counts as 0";
    e->OnReceiveDmg(9, 1, 750);
    EXPECT_FLOAT_EQ(e->dbase()->hpPercent(), 0.25f);
    e->OnReceiveCure(9, -10);
    EXPECT_EQ(e->dbase()->hp(), 250) << "a negative cure counts as 0";
    e->OnReceiveCure(9, 5000);
    EXPECT_EQ(e->dbase()->hp(), 1000);
    EXPECT_FLOAT_EQ(e->dbase()->hpPercent(), 1);

    e->OnReceiveDmg(9, 1, 5000);
    EXPECT_EQ(e->dbase()->hp(), 0) << "never below 0";
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(e->dbase()->killer(), 9);
    EXPECT_FALSE(e->IsReceiveDmg());
    EXPECT_TRUE(e->IsLockMove() && e->IsSkillLocked() && e->IsNormalSkillLocked());
    e->SetAsDead(3);
    EXPECT_EQ(e->dbase()->killer(), 9) << "killed once";
}

// Reasons are kept apart: ending the skill move takes away only its own lock, and the buff's lock
// still holds until it is released under the same reason.
TEST_F(EntityMgrTest, LocksHoldWhileAnyReasonDoes) {
    Entity* e = Get(Load(HERO, 1001));
    e->SetLockMove(LockReason::BuffControl);
    e->SetSkillMove();
    e->SetNotSkillMove();
    EXPECT_TRUE(e->IsLockMove());
    e->SetUnlockMove(LockReason::BuffControl);
    EXPECT_FALSE(e->IsLockMove());
    EXPECT_TRUE(e->IsCanCastSkill());
    e->SetSkillPrepareTime();
    EXPECT_FALSE(e->IsCanCastSkill()) << "during a skill's lock time";
    EXPECT_TRUE(e->IsLockMove());
    e->SetAsBuildingPart();
    EXPECT_FALSE(e->IsReceiveDmg());
    e->OnReceiveDmg(0, 1, 10);
    EXPECT_EQ(e->dbase()->hp(), 1000);
}

// `held` shows whether the record is still the same entity. After the removal `e` may not be used,
// so the last checks go by rid and by `held`.
TEST_F(EntityMgrTest, KillingRaisesTheDeathEventAtOnceAndRemovesAfterTheDieAnimation) {
    const int rid = Load(MONSTER, 1001, 1, 2);
    Advance(3);
    Entity* e = Get(rid);
    ASSERT_TRUE(ActorExt::CheckValid(e->actor()));
    ASSERT_NE(e->actor()->btleModel(), nullptr);
    const PooledRef<Entity> held(e);
    e->SetAsDead(77);
    EXPECT_TRUE(e->actor()->isDead());
    EXPECT_EQ(Get(rid), e) << "still registered while it dies";
    Advance(2);
    EXPECT_TRUE(e->actor()->IsPlayAnim("Die"));
    Advance(std::chrono::milliseconds(1200));
    EXPECT_EQ(Get(rid), nullptr) << "removed once Die has run to 95 %";
    EXPECT_FALSE(held);
    EXPECT_TRUE(ActorMgr::actors().empty());
}

// With no model there is no Die animation to wait for; the removal must come within a few frames
// instead of waiting for an end that never happens.
TEST_F(EntityMgrTest, AnEntityWhoseModelNeverLoadedIsRemovedWhenKilled) {
    const int rid = Load(HERO, 1003);
    Advance(3);
    TakeErrors();
    Entity* e = Get(rid);
    EXPECT_TRUE(e->actor()->isModelFailed());
    EXPECT_FALSE(e->actor()->PlayAnim("Idle", 1, 0)) << "nothing waits for a model that will not come";
    e->SetAsDead(0);
    Advance(3);
    EXPECT_EQ(Get(rid), nullptr);
}

// The new hero may get the pooled record of the dead one. Two seconds are longer than the whole
// death takes in the test above, so a sequence that survived `Clear` would have removed the
// newcomer by then.
TEST_F(EntityMgrTest, ClearDuringADeathStopsTheSequence) {
    const int rid = Load(HERO, 1001);
    Advance(3);
    Get(rid)->SetAsDead(0);
    Mgr().Clear();
    const int next = Load(HERO, 1001);
    Advance(std::chrono::milliseconds(2000));
    EXPECT_NE(Get(next), nullptr) << "the stopped sequence removed nothing of the record's next tenant";
    EXPECT_FALSE(Get(next)->IsDead());
}

TEST_F(EntityMgrTest, TrapsTakeTheirSourcesCampAndDieOfTheirCharges) {
    BtleScene::sceneHeight = 2;
    const int src = Load(MONSTER, 1001, 1, 3);
    auto* cmd = Cmd::Get<CreateTrapCmd>();
    cmd->srcRid = src;
    cmd->trapId = 7;
    cmd->cobj()->pos = Vec3(1, 9, 0);
    cmd->Execute();
    const std::vector<Entity*>& traps = Mgr().GetEntities(EntityType::Trap);
    ASSERT_EQ(traps.size(), 1u);
    Entity* trap = traps[0];
    // The type bits of a trap's rid are therefore 0: ask the entity for its type, never the rid.
    EXPECT_EQ(trap->rid() >> 16, 0) << "its rid was made while its type was None";
    EXPECT_EQ(trap->dbase()->campType(), 3);
    EXPECT_FLOAT_EQ(trap->actor()->yPos(), 2) << "set on the ground";
    EXPECT_FALSE(trap->IsReceiveDmg());
    EXPECT_EQ(static_cast<EntityMiscMgr*>(trap->miscMgr())->deadTimer(), 0) << "no life time";
    trap->miscMgr()->OnSkillCastSucceed(1);
    EXPECT_FALSE(trap->IsSkillLocked());
    trap->miscMgr()->OnSkillCastSucceed(1);
    EXPECT_TRUE(trap->IsSkillLocked()) << "its last charge";
    // 2900 ms, then 200 more, bracket the death at about three seconds after the last charge.
    Advance(std::chrono::milliseconds(2900));
    EXPECT_FALSE(trap->IsDead());
    Advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(trap->IsDead());
    Advance(2);
    EXPECT_TRUE(Mgr().GetEntities(EntityType::Trap).empty()) << "a trap goes the frame after its death";

    // A source that is not registered does not prevent the trap; it only leaves no camp to
    // inherit.
    auto* orphan = Cmd::Get<CreateTrapCmd>();
    orphan->srcRid = 999;
    orphan->trapId = 8;
    orphan->Execute();
    ASSERT_EQ(Mgr().GetEntities(EntityType::Trap).size(), 1u);
    EXPECT_EQ(Mgr().GetEntities(EntityType::Trap)[0]->dbase()->campType(), 8);
    Advance(std::chrono::milliseconds(700));
    EXPECT_TRUE(Mgr().GetEntities(EntityType::Trap).empty()) << "its life time ran out";
}

TEST_F(EntityMgrTest, ARidThatALiveEntityHoldsIsNeverDrawnAgain) {
    const int first = Load(HERO, 1001);
    // Past 65535 the counter reaches the type's bits: the id that or-ed with the type gives the same rid comes up.
    while ((static_cast<uint32_t>(IdUtility::GetUniqueId()) | (2u << 16)) + 1 != static_cast<uint32_t>(first)) {
    }
    // If `first` is 131077, the loop stops after drawing 131076. The next id, 131077, already
    // contains the hero bits, so or-ing them in changes nothing and would give `first` again; the
    // load has to draw once more.
    const int second = Load(HERO, 1001);
    EXPECT_NE(second, first);
    EXPECT_EQ(Mgr().entityList().size(), 2u);
}

TEST_F(EntityMgrTest, CommandsFindOnlyTheHandlersOfTheirResultType) {
    auto* trap = Cmd::Get<CreateTrapCmd>();
    // Kept before executing, because the command and its record go back to their pools during the
    // call, even when no handler of that result type is found.
    CObj* record = trap->cobj();
    EXPECT_FALSE(trap->Execute<bool>());
    CmdHandler<void>::AddHandler(CmdType::CreateTrap, [](Cmd&) {});
    ExpectErrors({"Cmd handler is not found：type = CreateTrap", "Cmd handler is register repeat：type = CreateTrap"});
    EXPECT_EQ(ObjPool::Get<CObj>(), record) << "recycling gave the creation record back";
    EXPECT_EQ(ObjPool::Get<CreateTrapCmd>(), trap);

    auto* play = Cmd::Get<PlayActionSetCmd>();
    CastArgs* args = play->castArgs;
    EXPECT_FALSE(play->Execute<bool>()) << "a cast without an actor is refused";
    // Arguments returned twice would sit in the pool twice, and the second `Get` would hand out
    // the same object to another user.
    EXPECT_EQ(ObjPool::Get<CastArgs>(), args) << "the refusing handler gave the arguments back, and only it";
    EXPECT_NE(ObjPool::Get<CastArgs>(), args);
}

}  // namespace
}  // namespace stage
