/*
 * Runs a scene switch as nested routines over one process-wide state, and serves the scripts'
 * calls on entities and camera. A request passes the isSwitching check; an outer routine then
 * awaits the steps and catches what they throw. The steps check the config rows, move the current
 * record to the last, wait for the loading screen, tear down, load, read the grid's borders and
 * place the camera, with an event at each stage. The isSwitching flag is held throughout and has
 * to fall at each exit, or later switches would be refused.
 */
#include "shell/scene_mgr.h"

#include <exception>
#include <unordered_map>

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "battle/actor/actor.h"
#include "battle/actor/actor_action_set.h"
#include "battle/actor/actor_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_loader.h"
#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_util.h"
#include "battle/util/btle_scene.h"
#include "config/shell_cfgs.h"
#include "core/pool/pool_utility.h"
#include "core/res/res_mgr.h"
#include "core/util/routine_utility.h"
#include "platform/nav/nav_grid.h"
#include "platform/nav/nav_system.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"
#include "services/cam_horizontal_slider.h"
#include "services/camera_mgr.h"
#include "services/lua_mgr.h"
#include "services/scene_nav_util.h"
#include "services/sound_mgr.h"

namespace stage {

namespace {

struct State {
    std::unordered_map<int, LuaFunction> onClickHandlers;
    // True while the switch waits for the loading screen; event 5057 or an exception in the switch
    // clears it.
    bool isShowLoading = false;
    bool isSwitching = false;
    Vec3 sceneMinPos{0};
    Vec3 sceneMaxPos{0};
    SceneInfo curSceneInfo;
    SceneInfo lastSceneInfo;
    /// The scene that the last switch put on stage.
    Ref<Scene> loadedScene;
};

State& S() {
    return Immortal<State>();
}

// The scene's borders and height, where the battle reads them.
void PublishBorders() {
    BtleScene::sceneLeftBorder = S().sceneMinPos.x;
    BtleScene::sceneRightBorder = S().sceneMaxPos.x;
}

// Null without a main camera as well as without a slider on it, so stopping does nothing in either
// case.
CamHorizontalSlider* FindSlider() {
    Camera* camera = CameraMgr::mainCam();
    return camera ? camera->node()->GetComponent<CamHorizontalSlider>() : nullptr;
}

}  // namespace

// ---- SceneInfo ----

void SceneInfo::SetData(const SceneCfg& cfg, const SceneResCfg& resCfg) {
    _id = cfg.id;
    _resId = cfg.resId;
    _type = cfg.type;
    // Copied into strings of its own, so the record does not depend on the config row afterwards.
    _assetPath = std::string(resCfg.assetPath);
    _assetName = std::string(resCfg.assetName);
}

void SceneInfo::ApplyData(const SceneInfo& info) {
    *this = info;
}

void SceneInfo::PlaySceneMusic(const SceneInfo& last) {
    // Zero means that no sound has been started from this record: there is nothing to compare or
    // stop, and the music simply starts.
    if (_musicUniqueId > 0) {
        if (last._musicId == _musicId) return;
        SoundMgr::StopSound(_musicUniqueId);
    }
    _musicUniqueId = SoundMgr::PlaySound(_musicId, true);
}

// ---- SceneMgr ----

void SceneMgr::InitScene() {
    // Both records go back to id 0, which _BegintSceneLoading() reads as "no scene before".
    S().curSceneInfo = SceneInfo();
    S().lastSceneInfo = SceneInfo();
    EventMgr::Register(EventSwitchScene, EventCallback<int>::Of<&SceneMgr::_SwitchScene>());
    EventMgr::Register(EventLoadingShowComplete, EventCallback<>::Of<&SceneMgr::_OnLoadingShowComplete>());
}

void SceneMgr::SwitchScene(int sceneId) {
    // The same path as event 5051, so a direct call is refused during a switch too.
    _SwitchScene(sceneId);
}

void SceneMgr::_SwitchScene(const int& sceneId) {
    if (S().isSwitching) {
        // The id logged is the current record's: once the records have moved, that is the scene
        // the running switch leads to, not the one refused here.
        Log::Err<SceneMgr>("Switching scenes {0}!", S().curSceneInfo.id());
        return;
    }
    RoutineUtility::RunRoutine(_SwitchSceneInternal(sceneId));
}

bool SceneMgr::IsSwitchingScene() {
    return S().isSwitching;
}

void SceneMgr::_OnLoadingShowComplete() {
    S().isShowLoading = false;
}

bool SceneMgr::IsInTheHall() {
    // The current record names the target from the start of a switch, so the answer changes before
    // the new scene is loaded.
    return S().curSceneInfo.type() == 2;
}

float SceneMgr::sceneLeftBorder() {
    // During a switch this is still the old scene's border until _WaitGenerateNav() resets it.
    return S().sceneMinPos.x;
}

float SceneMgr::sceneRightBorder() {
    return S().sceneMaxPos.x;
}

float SceneMgr::sceneHeight() {
    // Held by BtleScene rather than by this state; _WaitGenerateNav() writes it when the grid has
    // nodes.
    return BtleScene::sceneHeight;
}

const SceneInfo& SceneMgr::lastSceneInfo() {
    return S().lastSceneInfo;
}

const SceneInfo& SceneMgr::curSceneInfo() {
    return S().curSceneInfo;
}

Routine SceneMgr::_SwitchSceneInternal(int sceneId) {
    S().isSwitching = true;
    // Carries the exception out of the catch block, so that both flags are down before anything is
    // logged.
    std::exception_ptr failure;
    try {
        co_await _SwitchSteps(sceneId);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) {
        // Logged, and the switch is over: a later one is accepted.
        S().isSwitching = false;
        S().isShowLoading = false;
        try {
            // An exception_ptr cannot be read directly; rethrowing it gives back the object with
            // its type, text and trace.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            Log::Err<SceneMgr>("Switch scene failed: {0}: {1}\n{2}", ExceptionType(error), error.what(),
                               ExceptionTrace(error));
        }
    }
}

Routine SceneMgr::_SwitchSteps(int sceneId) {
    State& s = S();
    // Both rows are looked up before anything changes, so an unknown id ends the switch with the
    // records, the scene and the camera as they were and without an event.
    const SceneCfg* cfg = SceneCfgMgr::TryGetById(sceneId);
    if (!cfg) {
        Log::Err(Format("invalid sceneId：{0}", sceneId));
        // The outer routine lowers the flag for an exception alone; a plain return has to do it
        // here.
        s.isSwitching = false;
        co_return;
    }
    const int resId = cfg->resId;
    const SceneResCfg* resCfg = SceneResCfgMgr::TryGetById(resId);
    if (!resCfg) {
        Log::Err(Format("invalid sceneResId：{0}", resId));
        s.isSwitching = false;
        co_return;
    }
    // The rows stay while the switch waits: copies, as a table may be read again meanwhile.
    const SceneCfg row = *cfg;
    Log::Info<SceneMgr>("Switch scene begin!");
    // The order matters, as SetData() overwrites the current record. In a switch from scene 3 to
    // scene 7 the last record becomes 3 and the current one 7, and the events below carry 3 and 7.
    s.lastSceneInfo.ApplyData(s.curSceneInfo);
    s.curSceneInfo.SetData(row, *resCfg);
    // Set before the event, so that its listeners already find the new type.
    BtleScene::sceneType = s.curSceneInfo.type();
    const int lastId = s.lastSceneInfo.id();
    EventMgr::Notify(EventSceneSwitchBegin, lastId, row.id);

    // The camera goes off and the teardown starts only after the loading screen has reported that
    // it is shown.
    co_await _BegintSceneLoading();
    CameraMgr::SetMainCamEnable(false);
    EventMgr::Notify(EventSceneUnloadBegin, lastId, row.id);

    // Entities, battle and pooled objects are cleared while their scene is still loaded; its
    // bundle reference and the scene itself follow.
    _UnLoadSceneObjs();
    ResMgr::ReleaseBundleRef(s.lastSceneInfo.assetPath(), s.lastSceneInfo.assetName());
    // An empty name means that no scene was recorded before, as in the first switch, so there is
    // none to unload.
    if (!s.lastSceneInfo.assetName().empty()) {
        if (Scene* old = s.loadedScene.Get()) Scenes::Unload(old);
        s.loadedScene = nullptr;
        // With an old scene two frames pass before the new load, without one a single frame.
        co_await NextFrame{};
    }
    co_await NextFrame{};
    // Assets go with their last holder; only Lua's garbage waits to be collected.
    if (LuaMgr* lua = LuaMgr::Existing()) lua->CollectGarbage();

    // The awaited routine reports through this pointer. The variable lives in this routine's
    // frame, which stays until the awaited one has ended.
    bool loaded = false;
    co_await _WaitLoadScene(&loaded);
    if (!loaded) {
        Log::Err<SceneMgr>("Switch scene failed: the scene {0} of {1} did not load", s.curSceneInfo.assetName(),
                           s.curSceneInfo.assetPath());
        s.isSwitching = false;
        co_return;
    }
    co_await _WaitGenerateNav();
    // Sent after the grid has been read, so that listeners find the new scene's borders.
    EventMgr::Notify(EventSceneLoaded, row.id, row.type);
    co_await NextFrame{};

    // The camera is placed, turned and given its view while it is off, so no frame is drawn from
    // the old position.
    CameraMgr::mainCamPos(row.camPos);
    CameraMgr::mainCamRotation(row.camRotate);
    CameraMgr::SetMainCamFieldOfView(row.camView);
    CameraMgr::SetMainCamEnable(true);
    s.curSceneInfo.PlaySceneMusic(s.lastSceneInfo);
    // Lowered before the last two events, so that a listener may ask for the next switch from
    // within them.
    s.isSwitching = false;
    EventMgr::Notify(EventSceneReady, row.id, row.type);
    EventMgr::Notify(EventSceneSwitched, row.id, row.type);
    Log::Info<SceneMgr>("Switch scene complete!");
}

Routine SceneMgr::_BegintSceneLoading() {
    State& s = S();
    // The first switch has no scene to hide and does not wait for a loading screen.
    if (s.lastSceneInfo.id() == 0) co_return;
    // Raised before the event: a listener that answers with 5057 at once then ends the wait. In
    // the other order its answer would be overwritten and the loop would go on waiting.
    s.isShowLoading = true;
    EventMgr::Notify(EventSceneLoadingShow, s.curSceneInfo.id(), s.curSceneInfo.type());
    while (s.isShowLoading) co_await NextFrame{};
}

void SceneMgr::_UnLoadSceneObjs() {
    EntityMgr::Instance().Clear();
    BtleMgr::Clear();
    PoolUtility::Clear();
    SceneNavUtil::StopAllNav();
}

Routine SceneMgr::_WaitLoadScene(bool* loaded) {
    // Refers to the process-wide record, so it stays valid over the frames of the wait.
    const SceneInfo& cur = S().curSceneInfo;
    // Additive loading leaves other scenes in place, which is why _SwitchSteps() unloads the old
    // one itself. The wait below also ends when the operation is released from elsewhere.
    const auto operation = ResMgr::LoadSceneAsync(cur.assetPath(), cur.assetName(), LoadSceneMode::Additive);
    while (!operation->IsDone() && !operation->isReleased()) co_await NextFrame{};
    Scene* scene = operation->scene();
    // Stored even when null: the next switch then finds no scene to unload.
    S().loadedScene = scene;
    *loaded = scene != nullptr;
    // Released last, as the scene is read from the operation.
    operation->Release();
}

Routine SceneMgr::_WaitGenerateNav() {
    State& s = S();
    // Zeroed and published first, so a scene without a nav graph, or with an empty grid, has
    // borders of 0 instead of the previous scene's.
    s.sceneMinPos = Vec3(0);
    s.sceneMaxPos = Vec3(0);
    PublishBorders();
    if (NavSystem::graphs().empty()) co_return;
    while (NavSystem::isScanning()) {
        Log::Dbg("Scanning path!");
        co_await NextFrame{};
    }
    co_await NextFrame{};
    // Taken after the scan: the grid may have gone with a scene unloaded meanwhile.
    const NavGrid* grid = NavSystem::firstGraph();
    // An empty grid has no first or last node to read.
    if (!grid || grid->nodes().empty()) co_return;
    // Node positions are whole millimetres.
    s.sceneMinPos = Vec3(grid->nodes().front().position) * 0.001f;
    s.sceneMaxPos = Vec3(grid->nodes().back().position) * 0.001f;
    // The first and last nodes serve as opposite corners. Nodes at (-12000, 500, 0) and (12000,
    // 1500, 0) give borders of -12 and 12 and a height of (0.5 + 1.5) * 0.5 = 1.
    BtleScene::sceneHeight = (s.sceneMinPos.y + s.sceneMaxPos.y) * 0.5f;
    PublishBorders();
}

void SceneMgr::BeginCamHorizontalSlider(float speed) {
    Camera* camera = CameraMgr::mainCam();
    if (!camera) return;
    // A slider already on the camera is used again, so a repeated call changes its speed and
    // limits without adding another.
    auto* slider = camera->node()->GetOrAddComponent<CamHorizontalSlider>();
    slider->moveSpeed = speed;
    // The borders are copied at the call; a slider begun before a switch keeps the old limits
    // until this runs again.
    slider->minXPos = sceneLeftBorder();
    slider->maxXPos = sceneRightBorder();
    slider->SetEnable();
}

void SceneMgr::StopCamHorizontalSlider() {
    if (CamHorizontalSlider* slider = FindSlider()) slider->SetDisable();
}

EntityLoader* SceneMgr::BeginLoadEntity() {
    return EntityLoader::BeginLoad();
}

void SceneMgr::ActiveEntityAI(int rid) {
    if (IEntityAIMgr* ai = EntityMgr::Instance().GetEntityAI(rid, "Active ai failed, ")) ai->Active();
}

void SceneMgr::DeactiveEntityAI(int rid) {
    if (IEntityAIMgr* ai = EntityMgr::Instance().GetEntityAI(rid)) ai->Deactive();
}

void SceneMgr::ActiveBuilding(int rid) {
    Entity* e = EntityMgr::Instance().GetEntity(rid);
    if (!e) {
        Log::Err("Active ai failed, Building is not found, rid = {0}", rid);
    } else if (!e->buildingMgr()) {
        Log::Err("Active ai failed, Building missing BuildingMgr components, rid = {0}", rid);
    } else {
        e->buildingMgr()->Active();
    }
}

void SceneMgr::DeactiveBuilding(int rid) {
    Entity* e = EntityMgr::Instance().GetEntity(rid);
    if (!e) {
        Log::Err("Entity is not found, rid = {0}", rid);
    } else if (!e->buildingMgr()) {
        Log::Err("Entity missing BuildingMgr components, rid = {0}", rid);
    } else {
        e->buildingMgr()->Deactive();
    }
}

void SceneMgr::StopAllEntityBehaviours() {
    // Ending sets and stopping movers can reach Lua, which may remove entities or clear them all: the walk goes over
    // a copy and passes over any entity that has gone.
    const auto& list = EntityMgr::Instance().entityList();
    // Each copy is a pooled reference, which can be tested after the entity has gone, unlike a
    // plain pointer.
    const std::vector<PooledRef<Entity>> entities(list.begin(), list.end());
    for (const PooledRef<Entity>& held : entities) {
        Entity* e = held.Get();
        if (!e || e->isDestroyed()) continue;
        if (IEntityAIMgr* ai = e->aiMgr()) ai->Deactive();
        // Tested again after each call that may reach Lua: the reference shows whether the entity
        // went back to its pool, isDestroyed() whether it was destroyed while still held.
        if (!held || e->isDestroyed()) continue;
        if (IEntityMover* mover = e->mover()) mover->StopMove();
        if (!held || e->isDestroyed()) continue;
        if (IEntitySkillMover* skillMover = e->skillMover()) skillMover->StopMove();
        if (!held || e->isDestroyed()) continue;
        // The actor gets a reference of its own, so that the second call tests the actor and does
        // not reach through an entity that the first may have removed.
        const PooledRef<Actor> actor(e->actor());
        if (Actor* body = actor.Get()) body->EndActionSet(ActorActionSet::AST_STATUS);
        if (Actor* body = actor.Get()) body->EndActionSet(ActorActionSet::AST_ACT);
    }
}

void SceneMgr::_PlayWin(bool heroes) {
    const auto& list = EntityMgr::Instance().entityList();
    // Copied for the same reason as in StopAllEntityBehaviours(): the registry's list may change
    // during the walk.
    const std::vector<PooledRef<Entity>> entities(list.begin(), list.end());
    for (const PooledRef<Entity>& held : entities) {
        Entity* e = held.Get();
        // Asked at each entity's turn, so one that dies during the walk is passed over. An entity
        // that is neither hero nor monster is skipped for both values of `heroes`.
        if (!e || EntityExt::CheckDead(e) || (heroes ? !e->IsHero() : !e->IsMonster())) continue;
        EntityUtil::PlayActionSet(e, "Win");
    }
}

void SceneMgr::PlayWin4AllHeros() {
    _PlayWin(true);
}

void SceneMgr::PlayWin4AllMonsters() {
    _PlayWin(false);
}

void SceneMgr::RegisterClicked(int entityType, LuaFunction onClick) {
    auto& handlers = S().onClickHandlers;
    if (handlers.empty()) handlers.reserve(4);
    // A second function for the type is dropped with an error; it does not replace the first.
    if (handlers.contains(entityType)) {
        Log::Err("OnClicked({0}, ...) is error, entityType is registered!", entityType);
        return;
    }
    handlers.emplace(entityType, std::move(onClick));
}

bool SceneMgr::PlayAnim(int rid, const std::string& aniName) {
    Entity* e = EntityMgr::Instance().GetEntity(rid);
    IEntityAnimation* animation = e ? e->animation() : nullptr;
    return animation && animation->PlayAnim(aniName);
}

}  // namespace stage
