#pragma once

#include <string>

#include "platform/engine/routine.h"
#include "platform/lua/lua_ref.h"
#include "platform/math/vector.h"

namespace stage {

class EntityLoader;
struct SceneCfg;
struct SceneResCfg;

/// The record of one scene.
class SceneInfo {
public:
    int id() const { return _id; }
    int resId() const { return _resId; }
    int type() const { return _type; }
    int musicId() const { return _musicId; }
    const std::string& assetName() const { return _assetName; }
    const std::string& assetPath() const { return _assetPath; }

    /// Id, resource id and type from the scene row, the asset from the resource row; the music stays.
    void SetData(const SceneCfg& cfg, const SceneResCfg& resCfg);
    /// All seven fields.
    void ApplyData(const SceneInfo& info);
    /// Keeps the music that plays when the last scene had the same; otherwise stops it and plays this scene's.
    void PlaySceneMusic(const SceneInfo& last);

private:
    int _id = 0;
    int _resId = 0;
    int _type = 0;
    int _musicId = 0;
    int _musicUniqueId = 0;
    std::string _assetName;
    std::string _assetPath;
};

/// The scene service: switches scenes as one routine over frames, telling Lua each stage by event, tearing down the
/// old scene's entities, pools and bundle, loading the new scene additively, reading its grid's borders and height
/// and placing the main camera; and the few operations of scripts on the scene's entities. A switch is refused while
/// one runs. A scene that fails to load, or an exception in the switch, is logged and ends it without the success
/// events. Main thread only.
class SceneMgr {
public:
    static constexpr int EventSwitchScene = 5051;
    static constexpr int EventSceneUnloadBegin = 5052;
    static constexpr int EventSceneSwitched = 5053;
    static constexpr int EventSceneLoaded = 5054;
    static constexpr int EventSceneSwitchBegin = 5055;
    static constexpr int EventSceneLoadingShow = 5056;
    static constexpr int EventLoadingShowComplete = 5057;
    static constexpr int EventSceneReady = 5058;

    /// The two records, and the handlers of 5051 and 5057.
    static void InitScene();

    static void SwitchScene(int sceneId);
    static bool IsSwitchingScene();

    static bool IsInTheHall();
    static float sceneLeftBorder();
    static float sceneRightBorder();
    static float sceneHeight();
    static const SceneInfo& lastSceneInfo();
    static const SceneInfo& curSceneInfo();

    // For scripts.
    static void BeginCamHorizontalSlider(float speed);
    static void StopCamHorizontalSlider();
    static EntityLoader* BeginLoadEntity();
    static void ActiveEntityAI(int rid);
    static void DeactiveEntityAI(int rid);
    static void ActiveBuilding(int rid);
    static void DeactiveBuilding(int rid);
    /// For every entity: AI off, walk and skill move stopped, then its status and act sets ended.
    static void StopAllEntityBehaviours();
    static void PlayWin4AllHeros();
    static void PlayWin4AllMonsters();
    /// The first function of a type stays.
    static void RegisterClicked(int entityType, LuaFunction onClick);
    /// False when the entity or its animation component is missing, which is so for every entity.
    static bool PlayAnim(int rid, const std::string& aniName);

private:
    static void _SwitchScene(const int& sceneId);
    static void _OnLoadingShowComplete();
    static Routine _SwitchSceneInternal(int sceneId);
    static Routine _SwitchSteps(int sceneId);
    static Routine _BegintSceneLoading();
    static void _UnLoadSceneObjs();
    static Routine _WaitLoadScene(bool* loaded);
    static Routine _WaitGenerateNav();
    static void _PlayWin(bool heroes);
};

}  // namespace stage
