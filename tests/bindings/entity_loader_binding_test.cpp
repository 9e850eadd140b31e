/*
 * Runs Lua scripts against the entity loader and scene bindings and checks the results from both
 * sides: asserts inside the script, then the entity list and the logged errors in C++. Setters are
 * chained on a begun loader and Load ends the chain with a rid, or 0 when nothing was loaded.
 */
#include <gmock/gmock.h>

#include "battle/actor/actor.h"
#include "battle/battle_test.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "services/lua_mgr.h"

namespace stage {
namespace {

class EntityLoaderBindingTest : public BattleTest {
protected:
    EntityLoaderBindingTest() {
        // For code that runs through and returns nothing, the message is nil. Text that does not
        // compile gives a message too, since loadstring then returns nil and pcall cannot call it.
        Script("main.lua", "function fails(code) local ok, message = pcall(loadstring(code)) return message end");
        Start();
    }
};

TEST_F(EntityLoaderBindingTest, ScriptsChainTheSettersAndGetTheRid) {
    Run(R"(
        assert(UserMgr.IsAvatarDead() and UserMgr.user == 0)
        rid = SceneMgr.BeginLoadEntity():SetBaseAttrs(2, 1001, 1, 3):SetPosAndRotation(1, 2, 3, 0, 180, 0)
            :SetAsSpriteAsset("Units", 4):SetBindCam(false):SetAIMoveForward(1, 0, 0):Load()
        assert(rid > 0)
        own = EntityLoader.New()
        assert(own:Load() == 0, "nothing begun")
        avatar = own:Begin():SetBaseAttrs(1, 1001, 1, 1):SetPos(0, 0, 0):Load()
        assert(UserMgr.user == avatar and not UserMgr.IsAvatarDead())
        assert(EntityLoader.BeginLoad():SetBaseAttrs(2, 5, 1, 1):Load() == 0)
        assert(not SceneMgr.PlayAnim(rid, "Idle"))
        SceneMgr.RegisterClicked(2, function() end)
        SceneMgr.RegisterClicked(2, function() end)
    )");
    // The first error belongs to the load with cfgId 5 that returned 0, the second to the repeated
    // RegisterClicked for type 2.
    ExpectErrors({"Hero cfg is not found, cfgId = 5", "OnClicked(2, ...) is error, entityType is registered!"});
    // The front entity is the first one loaded: its camp is 3, while the avatar loaded after it
    // has camp 1.
    const Entity* e = EntityMgr::Instance().entityList().front();
    EXPECT_EQ(e->dbase()->campType(), 3);
    EXPECT_FLOAT_EQ(e->actor()->xPos(), 1);
    EXPECT_TRUE(e->actor()->isSpriteAsset());
}

// A type that no class stands for fails as unknown, however far out of range: its rid is still drawn.
TEST_F(EntityLoaderBindingTest, ATypeOutOfRangeLoadsNothing) {
    // Cut to 16 bits, 65536 would become 0 and 32768 would become -32768; the errors must show the
    // full numbers. The valid load at the end shows that the failures block nothing.
    Run(R"(
        for _, eType in ipairs({-1, 32768, 40000, -2147483648, 2147483647, 65536}) do
            assert(EntityLoader.BeginLoad():SetBaseAttrs(eType, 1001, 1, 1):Load() == 0, eType)
        end
        assert(EntityLoader.BeginLoad():SetBaseAttrs(2, 1001, 1, 1):Load() > 0)
    )");
    ExpectErrors({"Unknow entityType = -1", "Unknow entityType = 32768", "Unknow entityType = 40000",
                  "Unknow entityType = -2147483648", "Unknow entityType = 2147483647", "Unknow entityType = 65536"});
}

TEST_F(EntityLoaderBindingTest, WrongArgumentsAreLuaErrors) {
    for (const char* code :
         {"SceneMgr.BeginLoadEntity():SetPos(1, 2)", "SceneMgr.BeginLoadEntity():SetBaseAttrs(1, 2, 3)",
          "SceneMgr.BeginLoadEntity():SetAsSpriteAsset('a')", "SceneMgr.BeginLoadEntity():SetBindCam()",
          "SceneMgr.SwitchScene('x')", "SceneMgr.ActiveEntityAI()"}) {
        EXPECT_THAT(LuaMgr::Instance()->Invoke<std::string>("fails", code), testing::Not(testing::IsEmpty())) << code;
    }
    // Well-formed calls with an unknown rid are no Lua errors: they are logged and the script goes
    // on, so both messages appear.
    Run("SceneMgr.ActiveEntityAI(42) SceneMgr.DeactiveBuilding(42)");
    ExpectErrors({"Active ai failed, Entity is not found, rid = 42", "Entity is not found, rid = 42"});
}

}  // namespace
}  // namespace stage
