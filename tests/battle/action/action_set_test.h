/*
 * Gives the action set tests their content, an effect table and one file of sets, and the helpers
 * to use it. The constructor fills both before the battle starts, so a test that changes content
 * does so ahead of StartBattle. After that the order is StartBattle, Soldier, Play, with Advance
 * driving what was played. The cookie that Play returns identifies the cast in later questions to
 * the actor.
 */
#pragma once

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "battle/action/ac_base.h"
#include "battle/action/action_set.h"
#include "battle/actor/actor.h"
#include "battle/actor/cast_args.h"
#include "battle/battle_test.h"
#include "battle/effect/actor_fx_mgr.h"
#include "battle/effect/fx_mgr.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "core/pool/obj_pool.h"

namespace stage {

// Effects: 1 a spark of 300 ms raised half the actor's height, 2 a looping glow, 3 a spark of 200 ms.
class ActionSetTest : public BattleTest {
protected:
    // These are the values of ActorActionSet, which the actor's methods take, not those of
    // ActionSetType, which the parsed data uses under the same names.
    static constexpr int ACT = ActorActionSet::AST_ACT;
    static constexpr int STATUS = ActorActionSet::AST_STATUS;

    ActionSetTest() {
        content().AddEffectModels();
        // Tab-separated rows under a header line. The fifth column is the duration in ms, the
        // seventh the raise in actor heights and the eighth the loop flag.
        tables["Effect"] =
            "h\n"
            "1\t\tfx\tSpark\t300\t1_1_1\t0.5\t0\t0\n"
            "2\t\tfx\tGlow\t0\t1_1_1\t0\t1\t0\n"
            "3\t\tfx\tSpark\t200\t2_2_2\t0\t0\t0\n";
        // Empty holds an action without a type, so that the set itself is kept but has nothing to
        // run. In NoHits the value "many" is no number and reads as 0.
        ActionSets("Test", R"(<skill_action>
  <action_set name="Cast" type="AST_ACT">
    <action type="AcActorFx" stop_when_cancel="true"><property name="effect_id" value="2" ctype="int"/></action>
    <action type="AcActorFx"><property name="effect_id" value="1" ctype="int"/></action>
    <action type="AcSceneFx" start_time="1" create_when_canceled="true">
      <property name="effect_id" value="3" ctype="int"/></action>
    <action type="AcActorFx" start_time="1"><property name="effect_id" value="1" ctype="int"/></action>
  </action_set>
  <action_set name="Other" type="AST_ACT"><action type="AcSound"/></action_set>
  <action_set name="Empty" type="AST_ACT"><action/></action_set>
  <action_set name="Late" type="AST_ACT">
    <action type="AcSceneFx" start_time="1"><property name="effect_id" value="2" ctype="int"/></action>
  </action_set>
  <action_set name="Aura" type="AST_STATUS">
    <action type="AcActorFx"><property name="effect_id" value="2" ctype="int"/></action>
  </action_set>
  <action_set name="Hits" type="AST_ACT">
    <action type="AcAttack"><property name="times" value="3" ctype="int"/>
      <property name="interval" value="500" ctype="int"/><property name="rangeID" value="1" ctype="int"/></action>
    <action type="AcActorFx"><property name="effect_id" value="2" ctype="int"/></action>
  </action_set>
  <action_set name="NoHits" type="AST_ACT">
    <action type="AcAttack"><property name="times" value="0" ctype="int"/></action>
    <action type="AcAttack"><property name="times" value="many" ctype="int"/></action>
  </action_set>
</skill_action>)");
        TimeMgr::Init();
    }

    /// Starts the battle; the "Empty" set's action without a kind is logged.
    void StartBattle() {
        Start();
        // Takes the parse error here, so that later ExpectErrors calls see just what the test
        // itself caused.
        ExpectErrors({"Action Node:ActionSets/Test.xml->Empty type is null！"});
    }

    /// A soldier whose model has arrived.
    Actor* Soldier(int camp = 1) {
        const int rid = Load(2, 1001, 1, camp);
        // The model arrives some frames after the load, and the actor is fetched after that.
        Advance(5);
        return Get(rid)->actor();
    }

    /// Plays through the command, as skills do; the cookie of the cast, or 0 when it was refused.
    int Play(Actor* actor, const std::string& name, float timeScale = 1, int cookie = 0) {
        auto* cmd = Cmd::Get<PlayActionSetCmd>();
        CastArgs* args = cmd->castArgs;
        args->SetActor(actor);
        args->actionSet = name;
        args->timeScale = timeScale;
        // Cookie 0 asks for a new one, which the cast writes into the arguments; a given one, such
        // as 7, is kept.
        args->cookie(cookie);
        // The arguments are read only after a success, because refused ones have already gone back
        // to the pool.
        return cmd->Execute<bool>() ? args->cookie() : 0;
    }
};

}  // namespace stage
