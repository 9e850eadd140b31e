#include "shell/launch_panel.h"

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "core/update/res_monitor.h"
#include "core/util/env.h"
#include "platform/assets/package.h"
#include "platform/assets/text_asset.h"
#include "platform/scene/node.h"
#include "platform/util/format.h"
#include "services/multi_lang_mgr.h"
#include "shell/game_main.h"

namespace stage {

STAGE_COMPONENT(LaunchPanel);

void LaunchPanel::InitPanel() {
    _isInit = true;
    const Env* env = Env::Instance();
    const std::string path = env ? env->LaunchText : Env().LaunchText;
    if (const auto texts = Resources::Load<TextAsset>(path)) {
        _cfgSetting.Parse("LaunchText", texts->text());
        _section = std::string(MultiLangMgr::NameOf(MultiLangMgr::GetCurLangType()));
        if (UIText* tips = tipsText.Get()) tips->SetText(_Text("StartUp"));
        Log::Dbg<LaunchPanel>("LaunchText Section:{0}", _section);
    } else {
        Log::Err<LaunchPanel>("Launch TextCfg is load failed!");
    }
    if (UIText* label = okBtnText.Get()) label->SetText(_Text("OKText"));
    EventMgr::Register(GameIniter::EventInitStateChange,
                       EventCallback<GameInitState>::Of<&LaunchPanel::_OnInitStateChange>(this));
    EventMgr::Register(EventCloseGameInitPanel, EventCallback<>::Of<&LaunchPanel::_OnCloseGameInitPanle>(this));
    const Ref<LaunchPanel> self(this);
    ResMonitor::OnResStateChanged([self](ResUpdateState state) {
        if (LaunchPanel* panel = self.Get()) panel->_OnResUpdateState(state);
    });
    ResMonitor::OnShowUpdateConfirmDialog([self](int64_t size) {
        if (LaunchPanel* panel = self.Get()) {
            panel->_OnShowUpdateConfirmDialog(size);
        } else {
            ResMonitor::ResumeUpdateRes();  // no screen to ask on: the download goes on
        }
    });
    if (UIButton* close = closeBtn.Get()) close->AddListener([] { GameMain::Quit(); });
}

std::string LaunchPanel::_Text(std::string_view key) const {
    return _section.empty() ? std::string() : _cfgSetting.GetString(_section, key, "");
}

void LaunchPanel::_SetOkAction(std::function<void()> action) {
    UIButton* ok = okBtn.Get();
    if (!ok) return;
    ok->RemoveAllListeners();
    ok->AddListener(std::move(action));
}

void LaunchPanel::_ShowMsgBox(bool show) {
    if (Node* box = msgBox.Get()) box->SetActive(show);
}

void LaunchPanel::_OnInitStateChange(const GameInitState& state) {
    std::string line = _Text(EnumName(state));
    if (!line.empty()) _QueueTip(std::move(line));
}

void LaunchPanel::_OnResUpdateState(ResUpdateState state) {
    std::string line = _Text(EnumName(state));
    if (state == ResUpdateState::Res_ForceUpdate) {
        // The dialog is the only way on, so it shows even without a line for the state.
        if (UIText* content = contentText.Get()) content->SetText(_Text("DownLoadAgainDesc"));
        _SetOkAction([] { GameMain::Quit(); });
        _ShowMsgBox(true);
        if (!line.empty()) line = Format("<color=red>{0}</color>", line);
    }
    if (!line.empty()) _QueueTip(std::move(line));
}

void LaunchPanel::_OnShowUpdateConfirmDialog(int64_t size) {
    if (UIText* content = contentText.Get()) {
        float amount = static_cast<float>(size) / 1024.0f;
        const char* unit = "KB";
        if (amount >= 1024) {
            amount /= 1024;
            unit = "MB";
        }
        content->SetText(Format(_Text("DownLoadResDesc"), amount, unit));
    }
    const Ref<LaunchPanel> self(this);
    _SetOkAction([self] {
        ResMonitor::ResumeUpdateRes();
        if (LaunchPanel* panel = self.Get()) panel->_ShowMsgBox(false);
    });
    _ShowMsgBox(true);
}

void LaunchPanel::_QueueTip(std::string line) {
    _tipsQueue.push_back(std::move(line));
    _BeginShowTips();
}

void LaunchPanel::_BeginShowTips() {
    if (_isRoutineRunning || !node()->activeInHierarchy() || _tipsQueue.empty()) return;
    _isRoutineRunning = true;
    StartRoutine(_ShowTips());
}

Routine LaunchPanel::_ShowTips() {
    while (!_tipsQueue.empty()) {
        const std::string line = std::move(_tipsQueue.front());
        _tipsQueue.pop_front();
        if (UIText* tips = tipsText.Get()) tips->SetText(line);
        co_await WaitSeconds{TIP_SECONDS};
    }
    _isRoutineRunning = false;
    if (_isWaitingDestroy) Destroy(node());
}

void LaunchPanel::_OnCloseGameInitPanle() {
    if (_tipsQueue.empty()) {
        Destroy(node());
    } else {
        _isWaitingDestroy = true;
    }
}

void LaunchPanel::OnEnable() {
    // A routine ends when its node goes inactive: it starts again from the queue.
    _isRoutineRunning = false;
    _BeginShowTips();
}

void LaunchPanel::OnDestroy() {
    if (!_isInit) return;
    EventMgr::UnRegister(GameIniter::EventInitStateChange,
                         EventCallback<GameInitState>::Of<&LaunchPanel::_OnInitStateChange>(this));
    EventMgr::UnRegister(EventCloseGameInitPanel, EventCallback<>::Of<&LaunchPanel::_OnCloseGameInitPanle>(this));
    EventMgr::Notify(EventLaunchPanelClosed);
}

}  // namespace stage
