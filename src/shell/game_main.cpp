#include "shell/game_main.h"
#include "ui/window/ui_mgr.h"

#include "base/event/event_mgr.h"
#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "battle/actor/actor_mgr.h"
#include "battle/entity/entity_mgr.h"
#include "battle/rules/receive_dmg.h"
#include "net/net_mgr.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/util/error.h"
#include "services/camera_mgr.h"
#include "services/input_mgr.h"
#include "services/lua_mgr.h"
#include "services/lua_optimize_timer.h"
#include "services/sound_mgr.h"
#include "shell/mini_map_mgr.h"

namespace stage {

STAGE_COMPONENT(GameMain);

void GameMain::Entrance() {
    _isGameLaunched = true;
    Instance()->SetEnabled(false);
}

void GameMain::Awake() {
    StartRoutine(_initer.DoInit());
}

void GameMain::isPause(bool pause) {
    if (pause == _isPause) return;
    _isPause = pause;
    EventMgr::Notify(EventPauseChanged, pause);
}

void GameMain::WakeUp() {
    CameraMgr::Init();
    ReceiveDmg::Init();
    InputMgr::Init();
    MiniMapMgr::Init();
    SoundMgr::Init();
    EventMgr::Register(EventPauseGame, EventCallback<>::Of<&GameMain::_OnPauseGame>(this));
    EventMgr::Register(EventResumeGame, EventCallback<>::Of<&GameMain::_OnResumeGame>(this));
    EventMgr::Register(EventQuitGame, EventCallback<>::Of<&GameMain::_OnQuitGame>(this));
    EventMgr::Register(EventLogoutGame, EventCallback<int>::Of<&GameMain::_OnLogoutGame>(this));
    SetEnabled(true);
}

void GameMain::Quit(int exitStatus) {
    Engine::Quit(exitStatus);
}

template <class Work>
void GameMain::_Guard(const char* label, Work&& work) {
    try {
        work();
    } catch (const std::exception& failure) {
        Log::Err<GameMain>(std::string(label) + " occur exception: {0}:{1}, \n Stacktrace:{2}", ExceptionType(failure),
                           failure.what(), ExceptionTrace(failure));
    }
}

void GameMain::Update() {
    _Guard("Update", [] {
        TimeMgr::Update();
        StaticTimerHeap::Update();
    });
}

void GameMain::LateUpdate() {
    _Guard("LateUpdate", [] {
        const float dt = Clock::deltaTime();
        NetMgr::Update();
        EntityMgr::Instance().Update(dt);
        BtleMgr::Update(dt);
        LuaOptimizeTimer::Tick();
        UIMgr::Update();
        CameraMgr::Update(dt);
    });
}

void GameMain::OnApplicationQuit() {
    // The network threads end even when the Lua host fails to close.
    _Guard("OnApplicationQuit", [] {
        if (LuaMgr* lua = LuaMgr::Existing()) lua->Dispose();
    });
    _Guard("OnApplicationQuit", [] { NetMgr::Quit(); });
}

void GameMain::_OnPauseGame() {
    if (_isPause) return;
    isPause(true);
    Clock::SetTimeScale(0);
    TimeMgr::OnPause();
}

void GameMain::_OnResumeGame() {
    if (!_isPause) return;
    isPause(false);
    Clock::SetTimeScale(1);
    TimeMgr::OnResume();
}

void GameMain::_OnQuitGame() {
    Quit();
}

void GameMain::_OnLogoutGame(const int& type) {
    TimeMgr::OnLogoutGame(type);
}

}  // namespace stage
