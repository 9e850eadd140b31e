// The plain-int codes that scripts pass and receive, as global tables of named numbers: the event ids and the
// enumerations of windows, animations, sounds, tweens and languages. Names and numbers come from their definitions.
#include <string>
#include <vector>

#include "base/time/time_mgr.h"
#include "base/tween/tween_ease.h"
#include "battle/actor/actor_mgr.h"
#include "battle/building/entity_building_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_misc_mgr.h"
#include "battle/entity/entity_type.h"
#include "battle/rules/receive_dmg.h"
#include "bindings/event_ids.h"
#include "core/res/res_mgr.h"
#include "net/net_core.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "services/ads_mgr.h"
#include "services/camera_mgr.h"
#include "services/e_touch.h"
#include "services/input_mgr.h"
#include "shell/game_initer.h"
#include "shell/game_main.h"
#include "shell/launch_panel.h"
#include "shell/scene_mgr.h"
#include "ui/animation/ui_fx_data.h"
#include "ui/widgets/ui_graphic_raycaster.h"
#include "ui/widgets/ui_text_cd.h"
#include "ui/window/ui_def.h"
#include "ui/window/ui_mgr.h"

namespace stage {

namespace {

// The section titles that the rows below share. They are views of string literals, so they stay
// valid for the whole run. The rows of one section stand together in the table; a new row belongs
// with its own section.
constexpr std::string_view APP = "Start-up and the application", NET = "The server connection",
                           SCENES = "Scenes, cameras and touch", WINDOWS = "Windows and ads", BATTLE = "The battle";

// The name is the constant's own, so that the table cannot call an id otherwise than the code does.
#define STAGE_EVENT(section, owner, constant, values, when) \
    { section, #constant, owner::constant, #owner "::" #constant, values, when }

// One row for each event id that scripts can name: a constant without a row here does not reach
// the `EventId` table. For example, the `EventPauseGame` row holds the name "EventPauseGame", the
// number `GameMain::EventPauseGame` and the text "GameMain::EventPauseGame". Name and number
// follow the code, but ids quoted inside the descriptions, such as 5057 or 5210, are plain text
// and have to be changed by hand when an id changes.
constexpr EventIdDoc EVENTS[] = {
    STAGE_EVENT(APP, GameIniter, EventInitStateChange, "int start-up state (`GameInitState`)",
                "each start-up step (the launch screen shows its line)"),
    STAGE_EVENT(APP, GameIniter, EventGameInitSucc, "none", "start-up is done; the scripts start the game"),
    STAGE_EVENT(APP, LaunchPanel, EventCloseGameInitPanel, "none",
                "raised by Lua: the launch screen goes once its queued lines are shown"),
    STAGE_EVENT(APP, LaunchPanel, EventLaunchPanelClosed, "none",
                "the launch screen is gone (windows under it can take input now)"),
    STAGE_EVENT(APP, GameMain, EventPauseGame, "none", "raised by Lua: time scale 0, the client clock paused"),
    STAGE_EVENT(APP, GameMain, EventResumeGame, "none", "raised by Lua: time runs again"),
    STAGE_EVENT(APP, GameMain, EventPauseChanged, "bool paused", "the pause changed"),
    STAGE_EVENT(APP, GameMain, EventQuitGame, "none", "raised by Lua: the application ends"),
    STAGE_EVENT(APP, GameMain, EventLogoutGame, "int logout type", "raised by Lua: server time is no longer in step"),
    STAGE_EVENT(NET, NetCore, EventNetLuaMsg, "int tag, packed frame bytes, int length",
                "a message of the scripts arrived (tags above 5000, sessions above 1000000000)"),
    STAGE_EVENT(NET, NetCore, EventNetConnected, "none", "the connection opened (after the `onConnected` callback)"),
    STAGE_EVENT(NET, NetCore, EventNetClosed, "none", "it closed (after `onDisconnected(5003)`)"),
    STAGE_EVENT(NET, NetCore, EventNetConnectError, "none", "it could not open (after `onDisconnected(5004)`)"),
    STAGE_EVENT(NET, TimeMgr, EventServerHeartBeat, "int second of the last synchronisation, int time zone",
                "each server heartbeat"),
    STAGE_EVENT(SCENES, SceneMgr, EventSwitchScene, "int scene id",
                "raised by Lua: the same as `SceneMgr.SwitchScene`"),
    STAGE_EVENT(SCENES, SceneMgr, EventSceneSwitchBegin, "int last id, int new id", "a switch starts"),
    STAGE_EVENT(SCENES, SceneMgr, EventSceneLoadingShow, "int new id, int new type",
                "show the loading screen (not on the first switch); the switch waits for 5057"),
    STAGE_EVENT(SCENES, SceneMgr, EventLoadingShowComplete, "none", "raised by Lua once its loading screen is up"),
    STAGE_EVENT(SCENES, SceneMgr, EventSceneUnloadBegin, "int last id, int new id", "before the old scene is cleared"),
    STAGE_EVENT(SCENES, SceneMgr, EventSceneLoaded, "int new id, int new type",
                "the new scene and its grid are loaded"),
    STAGE_EVENT(SCENES, SceneMgr, EventSceneReady, "int new id, int new type",
                "the camera is placed: hide the loading screen"),
    STAGE_EVENT(SCENES, SceneMgr, EventSceneSwitched, "int new id, int new type", "right after 5058"),
    STAGE_EVENT(SCENES, CameraMgr, EventCullingMaskChanged, "none", "the main camera's layers changed"),
    STAGE_EVENT(SCENES, ETouch, EventJoystickStart, "float angle (0 up, 90 right)", "a joystick is pushed"),
    STAGE_EVENT(SCENES, ETouch, EventJoystickMove, "float angle", "it moves"),
    STAGE_EVENT(SCENES, ETouch, EventJoystickEnd, "none", "it is let go"),
    STAGE_EVENT(SCENES, InputMgr, EventTwoFingerMove, "float distance", "two fingers move apart or together"),
    STAGE_EVENT(WINDOWS, UIMgr, EventUIOpened, "string window name",
                "a window has finished opening (after its open animation)"),
    STAGE_EVENT(WINDOWS, UIMgr, EventUIMgrInited, "none",
                "the window manager is ready (its animation, effect and atlas managers made)"),
    STAGE_EVENT(WINDOWS, AdsMgr, EventAdOpening, "int ad id", "100 ms after `AdsMgr.ShowRewardedAds`"),
    STAGE_EVENT(WINDOWS, AdsMgr, EventAdReward, "int ad id", "right after 5305: give the reward"),
    STAGE_EVENT(WINDOWS, AdsMgr, EventAdClosed, "int ad id", "right after 5304"),
    STAGE_EVENT(BATTLE, EntityMgr, EventAvatarCreateBegin, "none", "the avatar's creation starts"),
    STAGE_EVENT(BATTLE, EntityMgr, EventAvatarCreating, "the creation record", "after 5210"),
    STAGE_EVENT(BATTLE, EntityMgr, EventAvatarCreated, "none", "the avatar is installed"),
    STAGE_EVENT(BATTLE, EntityMiscMgr, EventEntityDead,
                "int rid, int killer rid, int entity type, int cfg id, int level, float height", "an entity dies"),
    STAGE_EVENT(BATTLE, EntityMiscMgr, EventAvatarDead, "none", "the avatar died, right after 5212"),
    STAGE_EVENT(BATTLE, EntityMgr, EventBeginEntityAI, "int rid", "raised by Lua: the entity's AI starts"),
    STAGE_EVENT(BATTLE, EntityMgr, EventDeactiveEntityAI, "int rid", "raised by Lua: the entity's AI stops"),
    STAGE_EVENT(BATTLE, ReceiveDmg, EventEntityDodged, "int rid", "an entity dodged a hit"),
    STAGE_EVENT(BATTLE, Entity, EventEntityCured, "int source rid, int rid, int amount",
                "an entity was cured (the full amount, not the hp gained)"),
    STAGE_EVENT(BATTLE, EntityBuildingMgr, EventChildBuildingAdded,
                "int parent rid, int child rid, bool is a building, int hanger id, int cfg id",
                "a building's child was installed"),
    STAGE_EVENT(BATTLE, ActorMgr, EventActorUnloaded, "string actor name", "an actor was unloaded"),
};

#undef STAGE_EVENT

// Both kinds of table, the event ids and the enums, are made here. Entries are handed on in list
// order, with no check for a repeated name.
void MakeTable(LuaState& lua, const std::string& name, const std::vector<std::pair<std::string, int64_t>>& entries) {
    // These pairs only borrow their names: each pointer leads into a string owned by `entries`,
    // which therefore has to stay alive and unchanged until `LuaMakeEnum` returns.
    std::vector<std::pair<const char*, int64_t>> values;
    // The loop binds by reference for the same reason: with a copy, `key` would die at the end of
    // each round and leave its pointer dangling.
    for (const auto& [key, value] : entries) values.emplace_back(key.c_str(), value);
    LuaMakeEnum(lua.state(), name, values);
}

// Makes a Lua table called `name` from the names and values of `E`. An enum that does not satisfy
// `NamedEnum` fails to compile. The table's name is passed separately, so it can differ from the
// C++ type's.
template <NamedEnum E>
void BindEnum(LuaState& lua, const std::string& name) {
    std::vector<std::pair<std::string, int64_t>> entries;
    // `E{}` is there only to choose the enum by its type; its value, zero, need not be one of the
    // enumerators. Each name is copied into a `std::string` because `MakeTable` needs a
    // null-terminated one that outlives the loop.
    for (const auto& entry : NamesOf(E{}).entries()) entries.emplace_back(std::string(entry.name), entry.value);
    MakeTable(lua, name, entries);
}

// The object is built during static initialisation, but the work sits in the lambda, which needs a
// `LuaState` and so runs only when it is called with one. `EVENTS` is a compile-time constant, so
// it is ready whatever the order of initialisation.
const LuaBindingRegistration constants("Constants", [](LuaState& lua) {
    std::vector<std::pair<std::string, int64_t>> events;
    // Only the name and the number go to Lua; section, owner, values and description stay on the
    // C++ side. The key leaves out the owner, so constants of different classes share one flat
    // table and their names have to differ.
    for (const EventIdDoc& event : EVENTS) events.emplace_back(std::string(event.name), event.id);
    MakeTable(lua, "EventId", events);

    // From here on, each enum becomes a table of its own. The contents come from the enum's
    // registered names, so a new enumerator appears in Lua once it is in that list, with no change
    // here.
    BindEnum<UIEventType>(lua, "UIEventType");
    BindEnum<UISoundEventType>(lua, "UISoundEventType");
    BindEnum<UILayerType>(lua, "UILayerType");
    BindEnum<UIDestroyType>(lua, "UIDestroyType");
    BindEnum<UIState>(lua, "UIState");
    // The one table not called after its C++ type: the nested type's own name, `EventType`, would
    // not tell scripts whose events these are.
    BindEnum<UIGraphicRaycaster::EventType>(lua, "UIRaycastEventType");
    BindEnum<CDType>(lua, "CDType");
    BindEnum<UIAniType>(lua, "UIAniType");
    BindEnum<UIAniMethod>(lua, "UIAniMethod");
    BindEnum<UIAniLoopType>(lua, "UIAniLoopType");
    BindEnum<UIAnimLangType>(lua, "UIAnimLangType");
    BindEnum<KinetraType>(lua, "KinetraType");
    BindEnum<LangType>(lua, "LangType");
    BindEnum<GameInitState>(lua, "GameInitState");
    BindEnum<EntityType>(lua, "EntityType");
});

}  // namespace

// Gives C++ callers the full rows, descriptions included. The span refers to the static array
// without copying it, so it stays valid for the whole run and does not depend on the Lua tables
// having been made. It stands outside the unnamed namespace so that other sources can link to it.
std::span<const EventIdDoc> EventIdDocs() {
    return EVENTS;
}

}  // namespace stage
