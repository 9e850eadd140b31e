#pragma once

#include <tuple>
#include <unordered_map>
#include <vector>

#include "config/new_conf_mgr_base.h"

namespace stage {

// The tables of the application shell and the window framework: one row class a table, its fields in cell order.

/// Stored settings with their defaults; row 1 is the sound volume, row 2 the music volume.
struct GameSetCfg {
    int id = 0;
    /// The key in the local store.
    CfgText field;
    float defVal = 0;

    static constexpr CfgTableInfo TABLE{"GameSet", 12283936, "List<GameSetCfg> GetById Failed:设置表.xlsx id {0}"};
    static constexpr auto COLUMNS = std::tuple{&GameSetCfg::id, &GameSetCfg::field, &GameSetCfg::defVal};
};
using GameSetCfgMgr = IdCfgMgr<GameSetCfg>;

/// Global constants, one a row.
struct GlobalConfigCfg {
    CfgText id;
    CfgText data;
    int intData = 0;
    float floatData = 0;
    std::vector<int> intArryData;
    std::vector<CfgText> stringArryData;

    static constexpr CfgTableInfo TABLE{"GlobalConfig", 33963220,
                                        "List<GlobalConfigCfg> GetById Failed:G全局配置表.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&GlobalConfigCfg::id,        &GlobalConfigCfg::data,        &GlobalConfigCfg::intData,
                   &GlobalConfigCfg::floatData, &GlobalConfigCfg::intArryData, &GlobalConfigCfg::stringArryData};
};
using GlobalConfigCfgMgr = IdCfgMgr<GlobalConfigCfg>;

/// Icon sprites.
struct ResourceCfg {
    int id = 0;
    CfgText assetPath;
    CfgText assetName;
    CfgText spriteName;

    static constexpr CfgTableInfo TABLE{"Resource", 14928103,
                                        "List<ResourceCfg> GetById Failed:T图标资源映射表.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&ResourceCfg::id, &ResourceCfg::assetPath, &ResourceCfg::assetName, &ResourceCfg::spriteName};
};
using ResourceCfgMgr = IdCfgMgr<ResourceCfg>;

struct SceneCfg {
    int id = 0;
    /// Row of SceneRes: the scene's asset.
    int resId = 0;
    int type = 0;
    float camView = 0;
    Vec3 camPos{};
    /// Euler angles in degrees.
    Vec3 camRotate{};
    std::vector<int> bindUI;
    int bGM = 0;

    static constexpr CfgTableInfo TABLE{"Scene", 5164130};
    static constexpr auto COLUMNS =
        std::tuple{&SceneCfg::id,     &SceneCfg::resId,     &SceneCfg::type,   &SceneCfg::camView,
                   &SceneCfg::camPos, &SceneCfg::camRotate, &SceneCfg::bindUI, &SceneCfg::bGM};
};
using SceneCfgMgr = IdCfgMgr<SceneCfg>;

struct SceneResCfg {
    int id = 0;
    CfgText assetPath;
    CfgText assetName;

    static constexpr CfgTableInfo TABLE{"SceneRes", 16169920};
    static constexpr auto COLUMNS = std::tuple{&SceneResCfg::id, &SceneResCfg::assetPath, &SceneResCfg::assetName};
};
using SceneResCfgMgr = IdCfgMgr<SceneResCfg>;

struct SoundCfg {
    int id = 0;
    CfgText assetPath;
    CfgText assetName;
    bool isLoop = false;
    /// Music plays at the music volume; an effect at the sound volume, and not at all while that is 0.
    bool isMusic = false;
    int priority = 0;

    static constexpr CfgTableInfo TABLE{"Sound", 5309000};
    static constexpr auto COLUMNS = std::tuple{&SoundCfg::id,     &SoundCfg::assetPath, &SoundCfg::assetName,
                                               &SoundCfg::isLoop, &SoundCfg::isMusic,   &SoundCfg::priority};
};
using SoundCfgMgr = IdCfgMgr<SoundCfg>;

/// Language texts.
struct TextCfg {
    CfgText id;
    CfgText desc_cn;
    CfgText desc_en;

    static constexpr CfgTableInfo TABLE{"Text", 3955252, "List<TextCfg> GetById Failed:文字.xlsx id {0}"};
    static constexpr auto COLUMNS = std::tuple{&TextCfg::id, &TextCfg::desc_cn, &TextCfg::desc_en};
};
using TextCfgMgr = IdCfgMgr<TextCfg>;

/// Windows, by the name of their template asset.
struct UICfg {
    CfgText assetName;
    CfgText assetPath;
    /// The sorting layer's name.
    CfgText layer;
    int isPreload = 0;
    /// `Normal` 0, `Never` 1, `AfterClose` 2.
    int destroyType = 0;
    std::vector<int> uIStep;
    int isCloseCamera = 0;
    CfgText openAni;
    CfgText closeAni;
    int openAudio = 0;
    int closeAudio = 0;
    std::vector<int> flags;
    /// `All` 0, `NotAnswer` 1, `NotDragging` 2.
    int eventType = 0;
    /// Opacity 0 to 255, clicks through (1), click closes (1); any other count of values: no mask.
    std::vector<int> mask;

    static constexpr CfgTableInfo TABLE{"UI", 273531, "List<UICfg> GetByAssetName Failed:UI.xlsx assetName {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&UICfg::assetName,  &UICfg::assetPath,     &UICfg::layer,     &UICfg::isPreload, &UICfg::destroyType,
                   &UICfg::uIStep,     &UICfg::isCloseCamera, &UICfg::openAni,   &UICfg::closeAni,  &UICfg::openAudio,
                   &UICfg::closeAudio, &UICfg::flags,         &UICfg::eventType, &UICfg::mask};
};
class UICfgMgr : public NewConfMgrBase<UICfg> {
public:
    static const UICfg* TryGetByAssetName(CfgText assetName) { return _TryGet(assetName); }
    static const UICfg* GetByAssetName(CfgText assetName) { return _Get(assetName); }
};

/// Effects shown in windows.
struct UIFxCfg {
    int id = 0;
    CfgText assetPath;
    CfgText assetName;
    float delayTime = 0;
    float time = 0;
    Vec3 scale{};
    int audioId = 0;
    float audioDelayTime = 0;
    int isSyncLoad = 0;
    int siblingIndex = 0;
    int addSortingOrder = 0;
    int isNotPlayLowerLv = 0;
    Vec3 offset{};
    /// Window name to child widget name.
    std::unordered_map<CfgText, CfgText> bindUIs;

    static constexpr CfgTableInfo TABLE{"UIFx", 3410040, "List<UIFxCfg> GetById Failed:UIFFx.xlsx id {0}"};
    static constexpr auto COLUMNS =
        std::tuple{&UIFxCfg::id,         &UIFxCfg::assetPath,    &UIFxCfg::assetName,       &UIFxCfg::delayTime,
                   &UIFxCfg::time,       &UIFxCfg::scale,        &UIFxCfg::audioId,         &UIFxCfg::audioDelayTime,
                   &UIFxCfg::isSyncLoad, &UIFxCfg::siblingIndex, &UIFxCfg::addSortingOrder, &UIFxCfg::isNotPlayLowerLv,
                   &UIFxCfg::offset,     &UIFxCfg::bindUIs};
};
class UIFxCfgMgr : public IdCfgMgr<UIFxCfg> {
public:
    /// Every row in file order; it reads the table when needed.
    static const CfgRows<UIFxCfg>& GetAllCfgs() { return _All(); }
};

/// Child windows added into others at run time.
struct UIMiscCfg {
    CfgText name;
    int overrrideSorting = 0;
    int sortingOrder = 0;
    /// 10000: last.
    int siblingIndex = 0;
    int eventType = 0;

    static constexpr CfgTableInfo TABLE{"UIMisc", 7312437};
    static constexpr auto COLUMNS = std::tuple{&UIMiscCfg::name, &UIMiscCfg::overrrideSorting, &UIMiscCfg::sortingOrder,
                                               &UIMiscCfg::siblingIndex, &UIMiscCfg::eventType};
};
class UIMiscCfgMgr : public NewConfMgrBase<UIMiscCfg> {
public:
    static const UIMiscCfg* TryGetByName(CfgText name) { return _TryGet(name); }
};

}  // namespace stage
