#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/tween/tween_ease.h"
#include "core/pool/obj_pool.h"
#include "platform/lua/lua.h"
#include "platform/scene/object.h"
#include "platform/util/string_map.h"
#include "ui/animation/ui_fx_data.h"

namespace stage {

class BaseUIAni;
class UIBehaviour;

/// What native code hears when a group finishes: the window and the group's name.
using UIAniFinishCallback = std::function<void(UIBehaviour*, const std::string&)>;

/// One animation group of a window's animation asset, loaded for one window: its steps start together and the group
/// is done when every step is. Pooled.
class UIAniGroup : public IReusableObj {
public:
    const std::string& aniName() const { return _aniName; }
    const std::string& bindUIName() const { return _uiName; }
    bool playing() const { return _playing; }
    bool loaded() const { return _loaded; }
    /// Loaded and every step done.
    bool done() const;
    const std::vector<BaseUIAni*>& anis() const { return _anis; }
    /// The window it is bound to exists and is not destroyed.
    bool windowAlive() const;

    /// False when a step's kind is unknown. A step that fails to load counts as done and the group still plays.
    bool Load(const UIAnimGroupData& groupSetting, UIBehaviour* ui);
    void OnUpdateTarget(UIBehaviour* ui, LuaFunction finishCB);
    void OnUpdateTarget(UIBehaviour* ui, UIAniFinishCallback finishCB);
    void Ready2Play();
    void Play();
    void Stop();
    void Update(float time);
    /// The Lua finish function with the window's table, then the native one; nothing when the window is gone.
    void CallFinish();
    void OnReuse() override;

private:
    void _BindSteps(UIBehaviour* ui);

    bool _loaded = false;
    bool _playing = false;
    int _doneAniCount = 0;
    std::string _aniName;
    std::string _uiName;
    std::vector<BaseUIAni*> _anis;
    Ref<UIBehaviour> _bindUI;
    LuaFunction _scriptFinishCB;
    UIAniFinishCallback _finishCB;
};

/// Plays the animation groups of windows by window name and group name. One instance, made and held by UIMgr, which
/// calls Update after each frame's updates: groups finish there, never inside a tween's callback, so a finish function
/// may play the same group again, stop others or destroy its window. Main thread only.
class UIAniMgr {
public:
    void Init();

    /// False when the window has no such group. A group already playing keeps its first finish function.
    bool PlayUIAni(UIBehaviour* ui, const std::string& aniName, LuaFunction finishCB);
    bool PlayUIAni(UIBehaviour* ui, const std::string& aniName, UIAniFinishCallback finishCB);
    /// Stops the window's group of that name, then files it bound to the callback without playing it. The group is
    /// pooled: keep it as PooledRef across frames.
    UIAniGroup* ReadyPlayUIAni(UIBehaviour* ui, const std::string& aniName, UIAniFinishCallback finishCB);
    /// No finish function runs.
    void StopUIAni(UIBehaviour* ui, const std::string& aniName);
    void StopUIAni(UIBehaviour* ui);
    bool IsUIAniPlaying(std::string_view uiName, std::string_view aniName) const;
    UIAniGroup* _FindAniGroup(std::string_view uiName, std::string_view aniName) const;
    void Update();
    /// Groups filed under the window, playing or readied.
    size_t GroupCount(std::string_view uiName) const;

    static KinetraType GetKinetraType(int aniMeth);
    static KinetraType GetKinetraLoopType(int loopType);

private:
    template <class Callback>
    bool _Play(UIBehaviour* ui, const std::string& aniName, Callback finishCB);
    UIAniGroup* _TryGet(UIBehaviour* ui, const std::string& aniName);
    UIAniGroup* _LoadAniGroup(UIBehaviour* ui, const std::string& aniName);
    void _Remove(const std::string& uiName, const std::string& aniName, const UIAniGroup* group);

    StringMap<StringMap<UIAniGroup*>> _playingAnis;
    std::vector<PooledRef<UIAniGroup>> _doneAnis;
};

}  // namespace stage
