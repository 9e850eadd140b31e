/*
 * Switches between small test scenes and checks the events raised on the way, the errors of
 * refused switches, and what is left of entities, nodes and bundles afterwards. The first switch
 * runs straight through, while a later one halts after 5056 until 5057 arrives. No loading screen
 * answers here, so the tests raise 5057 from a script and then go on stepping frames. A second
 * fixture adds a scene with a navigation grid to check the borders derived from it.
 */
#include "shell/scene_mgr.h"

#include <gmock/gmock.h>

#include "base/time/timer_heap.h"
#include "battle/action/action_set.h"
#include "battle/actor/actor_mgr.h"
#include "battle/battle_test.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "core/res/res_mgr.h"
#include "platform/engine/routine.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "services/lua_mgr.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SceneMgrTest : public BattleTest {
protected:
    SceneMgrTest() {
        StartScene(&SceneMgr::InitScene);
        // Records the switch events in the order they come. 5057 is left out because the tests
        // raise it themselves.
        Script("main.lua", R"(
            seen = {}
            for _, id in ipairs({5052, 5053, 5054, 5055, 5056, 5058}) do
                EventMgr.Register(id, function(ev, a, b) seen[#seen + 1] = ev end)
            end
            function Seen() local text = table.concat(seen, " ") seen = {} return text end
        )");
        Start();
    }
    static bool Loaded(std::string_view root) {
        for (Scene* scene : Scenes::loaded()) {
            if (scene->Find(root)) return true;
        }
        return false;
    }
    std::string Seen() { return LuaMgr::Instance()->Invoke<std::string>("Seen"); }
    // Gives up after 20 frames, so a switch that waits for 5057 is still under way on return. The
    // caller then raises the event and steps on.
    void SwitchAndWait(int id) {
        SceneMgr::SwitchScene(id);
        for (int frame = 0; frame < 20 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
    }
};

TEST_F(SceneMgrTest, TheFirstSwitchRaisesItsStagesWithoutTheLoadingScreen) {
    EXPECT_FALSE(SceneMgr::IsInTheHall());
    SwitchAndWait(1);
    EXPECT_FALSE(SceneMgr::IsSwitchingScene());
    // 5056 is missing: with no scene before this one, there is no loading screen to wait for.
    EXPECT_EQ(Seen(), "5055 5052 5054 5058 5053");
    EXPECT_TRUE(SceneMgr::IsInTheHall());
    EXPECT_TRUE(Loaded("HallGround"));
    EXPECT_EQ(SceneMgr::curSceneInfo().assetName(), "Hall");
    TakeInfos();
}

TEST_F(SceneMgrTest, ALaterSwitchWaitsForTheLoadingScreenAndRefusesAnother) {
    SwitchAndWait(1);
    Seen();
    SceneMgr::SwitchScene(2);
    Advance(5);
    EXPECT_EQ(Seen(), "5055 5056") << "waiting for 5057";
    SceneMgr::SwitchScene(1);
    // The error names the scene already on its way, 2, and not the refused request for 1.
    ExpectErrors({"[SceneMgr] Switching scenes 2!"});
    Run("EventMgr.Notify(5057)");
    for (int frame = 0; frame < 20 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
    EXPECT_EQ(Seen(), "5052 5054 5058 5053");
    EXPECT_FALSE(SceneMgr::IsInTheHall());
    EXPECT_FALSE(Loaded("HallGround")) << "the old scene went";
    EXPECT_TRUE(Loaded("FieldGround"));
    TakeInfos();
}

TEST_F(SceneMgrTest, ASwitchThatCannotLoadIsLoggedAndRaisesNoSuccess) {
    // 99 fails on its scene id; 4 gets as far as its resource id, 9, and fails there. Neither may
    // leave the manager in the switching state, or the switch to 3 below would be refused.
    SceneMgr::SwitchScene(99);
    SceneMgr::SwitchScene(4);
    ExpectErrors({"invalid sceneId：99", "invalid sceneResId：9"});
    SwitchAndWait(3);
    TakeErrors();
    EXPECT_FALSE(SceneMgr::IsSwitchingScene());
    // The two rejected calls add nothing to this list, and the failed load stops short of 5054,
    // 5058 and 5053.
    EXPECT_EQ(Seen(), "5055 5052") << "no success events";
    SceneMgr::SwitchScene(1);
    Run("EventMgr.Notify(5057)");
    for (int frame = 0; frame < 20 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
    EXPECT_THAT(Seen(), testing::EndsWith("5058 5053")) << "a later switch is accepted";
    TakeInfos();
}

// Counts the given nodes and all their descendants: a root with two leaves gives 1 + 2 = 3.
size_t CountNodes(const std::vector<Node*>& nodes) {
    size_t count = nodes.size();
    for (const Node* node : nodes) count += CountNodes(node->children());
    return count;
}

size_t NodeCount() {
    size_t count = CountNodes(Scenes::persistent()->roots());
    // The persistent scene is counted above and skipped here, so it counts once whether or not it
    // is in the loaded list.
    for (const Scene* scene : Scenes::loaded()) count += scene != Scenes::persistent() ? CountNodes(scene->roots()) : 0;
    return count;
}

TEST_F(SceneMgrTest, ManySwitchesWithLiveEntitiesLeaveNothingBehind) {
    // Gathers the numbers that would grow from round to round if a switch left something behind.
    auto counts = [] {
        return std::tuple(Scenes::loaded().size(), ResMgr::cachedBundleCount(), Routines::count(),
                          ActorMgr::actors().size(), EntityMgr::Instance().entityList().size(), NodeCount(),
                          StaticTimerHeap::count(), ActionMgr::independentSets().size());
    };
    // decltype does not run the lambda; it only supplies the tuple's type.
    decltype(counts()) second;
    for (int round = 0; round < 50; ++round) {
        // Even rounds go to scene 1 and odd ones to scene 2. The reference is taken in round 1 and
        // compared after round 49, so both counts belong to scene 2.
        SwitchAndWait(round % 2 ? 2 : 1);
        // Round 0 is the first switch and needs no answer; from then on each switch is held until
        // this event.
        if (round > 0) Run("EventMgr.Notify(5057)");
        for (int frame = 0; frame < 20 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
        for (int unit = 0; unit < 3; ++unit) Load(2, 1001, 1, unit);
        Advance(2);
        // Each soldier plays a set that the switch has to end, and one is cancelled into the independent list.
        SceneMgr::PlayWin4AllHeros();
        SceneMgr::PlayWin4AllHeros();
        ASSERT_EQ(ActionMgr::independentSets().size(), 3u);
        Advance(2);
        if (round == 1) second = counts();
    }
    EXPECT_EQ(counts(), second);
    // 150 units were loaded over the 50 rounds, and those of the last round are all that remain.
    EXPECT_EQ(EntityMgr::Instance().entityList().size(), 3u);
    Seen();
    TakeInfos();
}

TEST_F(SceneMgrTest, ScriptsEndingEverythingFromTheDeathEventAreSurvived) {
    // What a script does in the middle of a hit: stop every behaviour, play the win pose, switch the scene.
    SwitchAndWait(1);
    // The handlers are registered before the units are loaded and run inside the damage and cure
    // calls, so they end behaviours while the hit is still being worked on.
    Run(R"(
        deaths = 0
        EventMgr.Register(5212, function(ev, rid, killer, etype, cfgId, level, height)
            deaths = deaths + 1
            assert(etype == 2 and cfgId == 1001 and level == 1 and height == 2)
            SceneMgr.StopAllEntityBehaviours()
            SceneMgr.PlayWin4AllHeros()
            SceneMgr.SwitchScene(2)
        end)
        EventMgr.Register(105, function(ev, src, rid, val) SceneMgr.StopAllEntityBehaviours() end)
    )");
    const int a = Load(2, 1001);
    const int b = Load(2, 1001);
    Advance(3);
    Get(a)->OnReceiveDmg(b, 1, 10);
    Get(a)->OnReceiveCure(b, 10);
    Get(a)->OnReceiveDmg(b, 1, 100000);
    // The first death has already asked for scene 2, so this one strikes while a switch is
    // pending, and its own request is refused. The errors are dropped below.
    Get(b)->OnReceiveDmg(a, 1, 100000);
    TakeErrors();  // the win pose has no action-set player to play it
    Run("EventMgr.Notify(5057)");
    for (int frame = 0; frame < 20 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
    Run("assert(deaths == 2)");
    // Gives work put off to later frames the chance to run after the entities are gone.
    Advance(60);
    EXPECT_THAT(EntityMgr::Instance().entityList(), IsEmpty());
    EXPECT_THAT(ActorMgr::actors(), IsEmpty());
    Seen();
    TakeErrors();
    TakeInfos();
}

}  // namespace
}  // namespace stage

namespace stage {
namespace {

// A field with a grid of 4 by 3 nodes of 2 units about (10, 1, 0).
class SceneGridTest : public BattleTest {
protected:
    // The rows join the tables before Start: resource 4 is the grid scene, and scene 5 points to
    // it.
    SceneGridTest() {
        StartScene(&SceneMgr::InitScene);
        maker.Add("bundles/scenes/grid/Grid.scene.json", R"({"nodes": [{"name": "GridGround",
            "components": {"NavGrid": {"center": [10, 1, 0], "width": 4, "depth": 3, "nodeSize": 2}}}]})");
        tables["SceneRes"] += "4\tscenes/grid\tGrid\n";
        tables["Scene"] += "5\t4\t1\t50\t0_2_-12\t5_0_0\t\t0\n";
        Script("main.lua", "");
        Start();
    }
    void SwitchAndWait(int id) {
        SceneMgr::SwitchScene(id);
        for (int frame = 0; frame < 20 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
        // Raised whether or not the switch is waiting, so the same helper serves the first switch
        // and later ones.
        Run("EventMgr.Notify(5057)");
        for (int frame = 0; frame < 20 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
    }
};

TEST_F(SceneGridTest, TheGridGivesTheBordersAndAHallWithoutOneHasNone) {
    SwitchAndWait(5);
    ASSERT_FALSE(SceneMgr::IsSwitchingScene());
    // Four nodes of 2 units about x = 10 reach from 6 to 14. The borders are the centres of the
    // outer nodes, 6 + 1 = 7 and 14 - 1 = 13.
    EXPECT_FLOAT_EQ(SceneMgr::sceneLeftBorder(), 7);
    EXPECT_FLOAT_EQ(SceneMgr::sceneRightBorder(), 13);
    EXPECT_FLOAT_EQ(SceneMgr::sceneHeight(), 1);
    // The borders must go back to 0 here, or those of the grid scene would go on applying in the
    // hall.
    SwitchAndWait(1);
    EXPECT_FLOAT_EQ(SceneMgr::sceneLeftBorder(), 0);
    EXPECT_FLOAT_EQ(SceneMgr::sceneRightBorder(), 0);
    EXPECT_FLOAT_EQ(SceneMgr::sceneHeight(), 1) << "a scene without a grid keeps the height";
    TakeInfos();
}

}  // namespace
}  // namespace stage
