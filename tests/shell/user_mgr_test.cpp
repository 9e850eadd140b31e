/*
 * Checks which entity counts as the player's avatar and that its death is reported once. It loads
 * two avatars, sends a create command by hand, and then kills the current one.
 */
#include "shell/user_mgr.h"

#include <gmock/gmock.h>

#include "base/event/event_mgr.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr_test.h"
#include "battle/entity/entity_misc_mgr.h"

namespace stage {
namespace {

// File-wide because the callback is a plain function; the test resets it before registering.
int avatarDeaths = 0;
void OnAvatarDead() {
    ++avatarDeaths;
}

class UserMgrTest : public EntityMgrTest {};

TEST_F(UserMgrTest, TheLatestAvatarIsThePlayersAndItsDeathIsTold) {
    avatarDeaths = 0;
    EventMgr::Register(EntityMiscMgr::EventAvatarDead, EventCallback<>::Of<&OnAvatarDead>());
    // With no avatar loaded yet, the player counts as dead.
    EXPECT_TRUE(UserMgr::IsAvatarDead());
    const int first = Load(AVATAR, 1001);
    const int second = Load(AVATAR, 1001);
    EXPECT_EQ(UserMgr::user(), Get(second));
    EXPECT_NE(first, second);
    // No part of the client issues the avatar command; a command of its type reaches the handler.
    struct AvatarCmd : CreateEntityCmd {
        CmdType type() const override { return CmdType::CreateAvatar; }
    } avatarCmd;
    // Init comes before the fields of cobj() are written. An avatar already exists, so the handler
    // is expected to log an error.
    avatarCmd.Init();
    avatarCmd.cobj()->eType = EntityType::Avatar;
    avatarCmd.cobj()->cfgId = 1001;
    CmdHandler<void>::Call(avatarCmd);
    ExpectErrors({"Avatar is Created!"});
    UserMgr::user()->SetAsDead(0);
    EXPECT_EQ(avatarDeaths, 1);
    EXPECT_TRUE(UserMgr::IsAvatarDead());
}

}  // namespace
}  // namespace stage
