#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/lua.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "platform/util/string_map.h"

namespace stage {

class Node;
class RectTransform;
class UIBase;
class UIBehaviour;
struct UIFxCfg;

enum class UIEffectState { Free = 0, Loading = 1, Playing = 2, WillRemove = 3, Stop = 4, Destroy = 5 };

/// One effect of the UIFx table shown on a widget of a window: an instance of the row's template, sorted above the
/// window. Records are reused by the manager with their hidden instance; they hold the window, the widget and the
/// instance by handle.
class UIEffect {
public:
    int effectId = 0;
    std::string targetName;
    std::string uiName;
    std::string waitAniName;
    bool isBySys = false;
    UIEffectState state = UIEffectState::Free;

    UIBehaviour* targetUI() const;
    Node* target() const;
    RectTransform* effectRT() const;
    const UIFxCfg* cfg() const { return _cfg; }

    void Init(UIBehaviour* ui, Node* target, const std::string& targetUIName, const UIFxCfg& row, const Vec3& pos,
              LuaFunction startFunc, LuaFunction stopFunc, bool isBySys);
    /// Shows the instance after the row's delay. A timed effect cannot end before it shows.
    void Play();
    /// False without instance; otherwise hides it and plays it again with its earlier position and functions.
    bool Replay();
    bool IsUseable() const { return static_cast<bool>(_effectRT); }
    bool IsValidTarget() const;
    bool IsEnd() const;
    void SetEffectObj(Node* instance);
    void SetScale(float x, float y);
    void SetRotation(float x, float y, float z);
    /// Remembered until the instance exists and the window is active.
    void PlayAnim(const std::string& aniName);
    void UpdateEffectSort();
    /// Calls the stop function, stops the sound, hides the instance under the pool node and lets go of the window.
    void DoStop(Node* pool);
    /// Once; releases the row's bundle reference when the instance still exists, and destroys it.
    void DoDestroy(bool isLogout);
    void SetStopState();

private:
    void _PlayEffect();
    void _OnUIOpened();
    void _ClearTarget();

    Ref<UIBehaviour> _targetUI;
    Ref<Node> _target;
    int _soundEventId = 0;
    int _kinetraId = 0;
    float _totalTime = 0;
    double _endTime = 0;
    bool _showing = false;
    bool _isSetScale = false, _isSetRotation = false;
    bool _isLoop = false;
    bool _isClearTarget = true;
    Vec3 _pos{0};
    Vec3 _setScale{0}, _setRotation{0};
    LuaFunction _stopFunc, _startFunc;
    Ref<RectTransform> _effectRT;
    const UIFxCfg* _cfg = nullptr;
    /// The bundle that the instance's template came from: released with the instance.
    std::string _assetPath, _assetName;
    int _openedHook = 0, _orderHook = 0;
};

/// Plays the UIFx table's effects on windows' widgets: loads templates, keeps ended instances hidden for the next play
/// of the same id, sorts each effect 2 to 8 orders above its window, and ends timed ones. One instance, made and held
/// by UIMgr, which calls Update after each frame's updates. Main thread only.
class UIEffectMgr {
public:
    /// The hidden pool node under the UI root.
    void Init();
    RectTransform* uiEffectPool() const;

    /// Child name to bound effect ids of the window; null when it has none. The first call reads the UIFx table's
    /// bound windows, once for the process.
    const StringMap<std::vector<int>>* GetUIEffects(std::string_view uiName);
    void PlayUIEffect(UIBehaviour* ui, const std::string& targetUIName, int effectId, const Vec3& pos,
                      LuaFunction startFunc, LuaFunction stopFunc, bool isBySys);
    void StopEffect(std::string_view uiName, bool isClearSys);
    void StopEffect(std::string_view uiName, std::string_view targetName, int effectId);
    void StopEffect(std::string_view uiName, std::string_view targetName);
    /// In any state, loading included.
    bool IsPlayingEffect(std::string_view uiName, std::string_view targetName, int effectId) const;
    void SetEffectScale(std::string_view uiName, std::string_view targetName, int effectId, float x, float y);
    void SetEffectRotation(std::string_view uiName, std::string_view targetName, int effectId, float x, float y,
                           float z);
    void SetEffectAnim(std::string_view uiName, std::string_view targetName, int effectId, const std::string& aniName);
    void Update();

    // For tests and tools.
    size_t playingCount() const { return _playingEffects.size(); }
    size_t useableCount() const { return _useableEffects.size(); }
    size_t filedCount(std::string_view uiName) const;

private:
    using EffectList = std::vector<UIEffect*>;
    bool _PlayEffectBefore(const std::string& uiName, const std::string& targetName, int effectId, const UIFxCfg& row);
    void _LoadEffectFinish(Node* effectTemplate, UIEffect* effect);
    void _Init_Config_Caches();
    EffectList* _List(std::string_view uiName, std::string_view targetName);
    UIEffect* _First(std::string_view uiName, std::string_view targetName, int effectId) const;
    /// Takes the record out of its window and child list, when filed.
    void _Unfile(UIEffect* effect);
    void _Drop(UIEffect* effect);

    Ref<RectTransform> _uiEffectPool;
    std::vector<UIEffect*> _playingEffects;
    std::vector<UIEffect*> _useableEffects;
    StringMap<StringMap<EffectList>> _uiPlayingEffects;
    StringMap<StringMap<std::vector<int>>> _uiEffectCaches;
    bool _cachesBuilt = false;
    /// Every record made: a load under way holds its record, so records are never freed, and dropped ones are
    /// spare for the next new effect.
    std::vector<std::unique_ptr<UIEffect>> _made;
    std::vector<UIEffect*> _spare;
};

}  // namespace stage
