#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "core/text/ini_parser.h"
#include "core/update/res_update_state.h"
#include "platform/engine/routine.h"
#include "platform/scene/component.h"
#include "shell/game_initer.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/ui_text.h"

namespace stage {

/// The launch screen: the only window before the window manager and the scripts are up. It shows one line at a time
/// from the launch texts (the section of the current language), a line for each start-up state and each state of the
/// resource update, 0.2 s each, and carries the updater's two dialogs: the download size to confirm and the demand
/// for a new application package. Destroyed on event 5153 once its lines are shown; raises 5308 when gone.
class LaunchPanel : public Component {
public:
    static constexpr int EventCloseGameInitPanel = 5153, EventLaunchPanelClosed = 5308;
    static constexpr double TIP_SECONDS = 0.2;

    Ref<Node> msgBox;
    Ref<UIButton> closeBtn;
    Ref<UIButton> okBtn;
    Ref<UIText> contentText;  // may be absent
    Ref<UIText> okBtnText;    // may be absent
    Ref<UIText> tipsText;

    /// Once, after the start-up sequence has created and activated the panel.
    void InitPanel();

    /// The confirmation of a download of `size` bytes: the dialog waits for OK.
    void _OnShowUpdateConfirmDialog(int64_t size);
    void _OnResUpdateState(ResUpdateState state);
    void _OnInitStateChange(const GameInitState& state);
    void _OnCloseGameInitPanle();

    void OnEnable() override;
    void OnDestroy() override;

private:
    std::string _Text(std::string_view key) const;
    /// Replaces the OK button's click action.
    void _SetOkAction(std::function<void()> action);
    void _ShowMsgBox(bool show);
    void _QueueTip(std::string line);
    void _BeginShowTips();
    Routine _ShowTips();

    INIParser _cfgSetting;
    std::string _section;
    std::deque<std::string> _tipsQueue;
    bool _isWaitingDestroy = false;
    bool _isRoutineRunning = false;
    bool _isInit = false;

public:
    static constexpr std::tuple FIELDS{
        Field("msgBox", &LaunchPanel::msgBox),       Field("closeBtn", &LaunchPanel::closeBtn),
        Field("okBtn", &LaunchPanel::okBtn),         Field("contentText", &LaunchPanel::contentText),
        Field("okBtnText", &LaunchPanel::okBtnText), Field("tipsText", &LaunchPanel::tipsText),
    };
};

}  // namespace stage
