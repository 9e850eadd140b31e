/*
 * Runs named groups of animation steps on UI windows and reports when they end. A play request
 * finds the group under its window and animation name or loads one from the window's effect data,
 * binds it to the window and the callback, and starts its steps. Steps finish on their own; the
 * manager's Update polls them, takes ended groups out of the shared map, calls their finish
 * functions and pools them. Map entries are raw pointers, so a group leaves the map before it goes
 * to the pool.
 */
#include "ui/animation/ui_ani_mgr.h"

#include <array>

#include "base/tween/tween_engine.h"
#include "base/util/log.h"
#include "platform/util/error.h"
#include "services/multi_lang_mgr.h"
#include "ui/animation/ui_ani.h"
#include "ui/window/ui_behaviour.h"

namespace stage {

// ---- UIAniGroup ----

bool UIAniGroup::done() const {
    // Compares with the count from the last Update, not with the steps' state now: with 3 steps
    // and a count of 2 the group is not done. A group without steps is done as soon as it is
    // loaded.
    return _loaded && _doneAniCount == static_cast<int>(_anis.size());
}

// The handle may still resolve while the window is already marked destroyed, so both are tested.
bool UIAniGroup::windowAlive() const {
    const UIBehaviour* ui = _bindUI.Get();
    return ui && !ui->isDestroyed();
}

// A group that is already loaded keeps its steps and ignores the settings passed in. On failure
// the steps made so far stay in the list until OnReuse or another Load gives them back.
bool UIAniGroup::Load(const UIAnimGroupData& groupSetting, UIBehaviour* ui) {
    if (_loaded) return true;
    _aniName = groupSetting.groupName;
    for (BaseUIAni* step : _anis) UIAniFactory::Reuse(step);
    _anis.clear();
    const std::string windowName = ui->uiName();
    for (const UIAnimSettingData& setting : groupSetting.uiAnimSettings) {
        BaseUIAni* step = UIAniFactory::Create(setting.aniType);
        // An unknown kind fails the whole group, unlike a step that refuses its settings below.
        if (!step) {
            Log::Err<UIAniMgr>("UI[{0}] create ani {1} failed!", windowName, _aniName);
            return false;
        }
        _anis.push_back(step);
        if (!step->Load(_aniName, setting, ui, groupSetting.playLowerLv)) {
            // Marks the refused step done and keeps it in the list. Otherwise the done count could
            // not reach the number of steps, and the group would not finish.
            step->OnComplete();
            Log::Err<UIAniMgr>("UI[{0}] load anim failed, groupName = {1} aniName = {2}", windowName, _aniName,
                               setting.aniName);
        }
    }
    _uiName = windowName;
    _bindUI = ui;
    _loaded = true;
    return true;
}

// Zeroing the count makes a group that has steps read as not done until Update counts again.
void UIAniGroup::_BindSteps(UIBehaviour* ui) {
    // A step that failed to load never plays: it has no target to find again.
    for (BaseUIAni* step : _anis) {
        if (step->loaded()) step->OnUpdateTarget(ui);
    }
    _bindUI = ui;
    _doneAniCount = 0;
}

// Sets the script callback only. A native one given earlier, for instance through ReadyPlayUIAni,
// stays, and CallFinish then runs both, script first.
void UIAniGroup::OnUpdateTarget(UIBehaviour* ui, LuaFunction finishCB) {
    _BindSteps(ui);
    _scriptFinishCB = std::move(finishCB);
}

void UIAniGroup::OnUpdateTarget(UIBehaviour* ui, UIAniFinishCallback finishCB) {
    _BindSteps(ui);
    _finishCB = std::move(finishCB);
}

void UIAniGroup::Ready2Play() {
    if (!_loaded || _playing || !windowAlive()) return;
    for (BaseUIAni* step : _anis) step->Ready2Play();
}

void UIAniGroup::Play() {
    if (!_loaded || _playing || !windowAlive()) return;
    _doneAniCount = 0;
    // An instant step may hide or show widgets; none can end the group here, as groups end only in Update.
    const PooledRef<UIAniGroup> self(this);
    // A copy, because OnReuse clears the list if a step's effects lead to this group being pooled
    // during the loop. The handle above detects that, and Play then returns without touching the
    // group again.
    const std::vector<BaseUIAni*> steps = _anis;
    for (BaseUIAni* step : steps) {
        step->Play();
        if (!self) return;
    }
    // Set even if every step was instant, so the end is still found by Update and the finish
    // function does not run inside Play.
    _playing = true;
}

// Does nothing for a group that was readied but not played. Dropping both callbacks means a
// stopped group reports no finish.
void UIAniGroup::Stop() {
    if (!_loaded || !_playing || done()) return;
    for (BaseUIAni* step : _anis) step->Stop();
    _doneAniCount = 0;
    _playing = false;
    _scriptFinishCB.Reset();
    _finishCB = nullptr;
}

void UIAniGroup::Update(float) {
    if (!_playing) return;
    int count = 0;
    for (const BaseUIAni* step : _anis) count += step->done() ? 1 : 0;
    _doneAniCount = count;
    _playing = !done();
}

// Works on local copies, so resetting the group's members during the script call does not affect
// the rest. The native callback is skipped if the script destroyed the window.
void UIAniGroup::CallFinish() {
    if (!windowAlive()) return;
    const Ref<UIBehaviour> ui = _bindUI;
    const LuaFunction script = _scriptFinishCB;
    const UIAniFinishCallback native = _finishCB;
    const std::string name = _aniName;
    if (script) {
        // Called here rather than through the window, so that an error reaches the manager, which logs it as the
        // finish's failure and drops the group.
        const LuaTable table = ui->luaUI();
        if (table) script.Call(table);
        if (!ui || ui->isDestroyed()) return;
    }
    if (native && ui) native(ui.Get(), name);
}

void UIAniGroup::OnReuse() {
    for (BaseUIAni* step : _anis) UIAniFactory::Reuse(step);
    _anis.clear();
    _aniName.clear();
    _uiName.clear();
    _bindUI = nullptr;
    _scriptFinishCB.Reset();
    _finishCB = nullptr;
    _doneAniCount = 0;
    _loaded = _playing = false;
}

// ---- UIAniMgr ----

void UIAniMgr::Init() {
    Kinetra::init();
}

// The number is an index into the table: 6 gives easeInBack, while 1 and 8 both give
// easeInOutQuad. Anything outside 1 to 15, such as 0, -1 or 16, gives linear.
KinetraType UIAniMgr::GetKinetraType(int aniMeth) {
    using K = KinetraType;
    static constexpr std::array<K, 16> EASES{
        K::linear,        K::easeInOutQuad,   K::easeInQuad,       K::easeInBounce,
        K::easeOutBounce, K::animationCurve,  K::easeInBack,       K::easeOutBack,
        K::easeInOutQuad, K::easeInOutBounce, K::easeInOutElastic, K::easeInOutExpo,
        K::easeInOutSine, K::easeInOutQuint,  K::easeSpring,       K::easeShake};
    return aniMeth >= 1 && aniMeth <= 15 ? EASES[static_cast<size_t>(aniMeth)] : K::linear;
}

// A number that matches neither looping kind plays once.
KinetraType UIAniMgr::GetKinetraLoopType(int loopType) {
    switch (static_cast<UIAniLoopType>(loopType)) {
        case UIAniLoopType::PingPong:
            return KinetraType::pingPong;
        case UIAniLoopType::Loop:
            return KinetraType::clamp;
        default:
            return KinetraType::once;
    }
}

UIAniGroup* UIAniMgr::_FindAniGroup(std::string_view uiName, std::string_view aniName) const {
    const auto window = _playingAnis.find(uiName);
    if (window == _playingAnis.end()) return nullptr;
    const auto group = window->second.find(aniName);
    return group == window->second.end() ? nullptr : group->second;
}

size_t UIAniMgr::GroupCount(std::string_view uiName) const {
    const auto window = _playingAnis.find(uiName);
    return window == _playingAnis.end() ? 0 : window->second.size();
}

UIAniGroup* UIAniMgr::_LoadAniGroup(UIBehaviour* ui, const std::string& aniName) {
    const UIFxData* data = ui->uiFxData();
    if (!data) {
        Log::Err<UIAniMgr>("UI:{0} effect data is null, play anim:{1} fail", ui->uiName(), aniName);
        return nullptr;
    }
    // The settings are looked up for the current language; a group that is not found returns null
    // without a log line.
    const UIAnimGroupData* setting = data->GetAnimGroupData(aniName, MultiLangMgr::GetCurrentLang());
    if (!setting) return nullptr;
    UIAniGroup* group = ObjPool::Get<UIAniGroup>();
    if (!group->Load(*setting, ui)) {
        ObjPool::Reuse(group);
        return nullptr;
    }
    return group;
}

UIAniGroup* UIAniMgr::_TryGet(UIBehaviour* ui, const std::string& aniName) {
    if (UIAniGroup* found = _FindAniGroup(ui->uiName(), aniName)) return found;
    UIAniGroup* group = _LoadAniGroup(ui, aniName);
    if (!group) return nullptr;
    auto& window = _playingAnis[ui->uiName()];
    if (window.empty()) window.reserve(1);
    // The key is the name the group took from its settings, which is also the name Update uses to
    // find it again.
    window.try_emplace(group->aniName(), group);
    return group;
}

template <class Callback>
bool UIAniMgr::_Play(UIBehaviour* ui, const std::string& aniName, Callback finishCB) {
    if (!ui || ui->isDestroyed()) return false;
    UIAniGroup* group = _TryGet(ui, aniName);
    if (!group) return false;
    // The running group carries on with the callback it has; the new one is dropped, though the
    // call still returns true.
    if (group->playing()) return true;
    group->OnUpdateTarget(ui, std::move(finishCB));
    group->Play();
    return true;
}

bool UIAniMgr::PlayUIAni(UIBehaviour* ui, const std::string& aniName, LuaFunction finishCB) {
    return _Play(ui, aniName, std::move(finishCB));
}

bool UIAniMgr::PlayUIAni(UIBehaviour* ui, const std::string& aniName, UIAniFinishCallback finishCB) {
    return _Play(ui, aniName, std::move(finishCB));
}

// Stops and pools any group under this name first, so the result is freshly loaded. It is bound
// but neither readied nor started here.
UIAniGroup* UIAniMgr::ReadyPlayUIAni(UIBehaviour* ui, const std::string& aniName, UIAniFinishCallback finishCB) {
    if (!ui || ui->isDestroyed()) return nullptr;
    StopUIAni(ui, aniName);
    UIAniGroup* group = _TryGet(ui, aniName);
    if (group) group->OnUpdateTarget(ui, std::move(finishCB));
    return group;
}

// Erases the entry only if it still holds this very group, so another group under the same name is
// left alone. A window's last group takes the window's entry with it.
void UIAniMgr::_Remove(const std::string& uiName, const std::string& aniName, const UIAniGroup* group) {
    const auto window = _playingAnis.find(uiName);
    if (window == _playingAnis.end()) return;
    const auto found = window->second.find(aniName);
    if (found != window->second.end() && found->second == group) window->second.erase(found);
    if (window->second.empty()) _playingAnis.erase(window);
}

void UIAniMgr::StopUIAni(UIBehaviour* ui, const std::string& aniName) {
    if (!ui) return;
    const std::string uiName = ui->uiName();
    UIAniGroup* group = _FindAniGroup(uiName, aniName);
    if (!group) return;
    group->Stop();
    // Done even when Stop had nothing to do, so a readied group is released too.
    _Remove(uiName, aniName, group);
    ObjPool::Reuse(group);
}

void UIAniMgr::StopUIAni(UIBehaviour* ui) {
    if (!ui) return;
    const auto window = _playingAnis.find(ui->uiName());
    if (window == _playingAnis.end()) return;
    // The names are copied first because each stop erases from the map being walked, and the last
    // one erases the window's entry.
    std::vector<std::string> names;
    for (const auto& [name, group] : window->second) names.push_back(name);
    for (const std::string& name : names) StopUIAni(ui, name);
}

bool UIAniMgr::IsUIAniPlaying(std::string_view uiName, std::string_view aniName) const {
    const UIAniGroup* group = _FindAniGroup(uiName, aniName);
    return group && group->playing();
}

void UIAniMgr::Update() {
    if (_playingAnis.empty()) return;
    // Collected by name and handled after the walk, since removing a group would invalidate the
    // iteration.
    std::vector<std::pair<std::string, std::string>> orphans;
    for (auto& [uiName, window] : _playingAnis) {
        for (auto& [aniName, group] : window) {
            group->Update(0);
            if (group->done()) {
                _doneAnis.emplace_back(group);
            } else if (!group->windowAlive()) {
                // A window destroyed without stopping its groups: their tweens lost their targets.
                orphans.emplace_back(uiName, aniName);
            }
        }
    }
    for (const auto& [uiName, aniName] : orphans) {
        UIAniGroup* group = _FindAniGroup(uiName, aniName);
        group->Stop();
        _Remove(uiName, aniName, group);
        ObjPool::Reuse(group);
    }
    // Taken into a local list, so finish functions that play or stop animations cannot change what
    // is being walked.
    const std::vector<PooledRef<UIAniGroup>> finished = std::move(_doneAnis);
    _doneAnis.clear();
    for (const PooledRef<UIAniGroup>& ref : finished) {
        // A finish function before this one may have stopped (and pooled) this group.
        UIAniGroup* group = ref.Get();
        if (!group) continue;
        const std::string uiName = group->bindUIName(), aniName = group->aniName();
        if (_FindAniGroup(uiName, aniName) != group) continue;
        // Removed before the finish function runs, so that function can play the same animation
        // again and get a new group instead of this ended one.
        _Remove(uiName, aniName, group);
        try {
            group->CallFinish();
        } catch (const std::exception& error) {
            Log::Err<UIAniGroup>("Failed to call UIAniGroup.finishHandler, ui:{0}, ani:{1}, e:{2}\n{3}", uiName,
                                 aniName, error.what(), ExceptionTrace(error));
            continue;
        }
        // The handle is tested again because the finish function ran in between; a group already
        // pooled must not be pooled twice.
        if (ref) ObjPool::Reuse(group);
    }
}

}  // namespace stage
