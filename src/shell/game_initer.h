#pragma once

#include <string>

#include "platform/engine/routine.h"
#include "platform/scene/object.h"
#include "platform/util/enum_names.h"

namespace stage {

class LaunchPanel;

enum class GameInitState {
    NotInit,
    InitFailed,
    InitBase,
    InitLaunchUI,
    InitRes,
    InitLua,
    InitNet,
    InitLang,
    InitUI,
    InitLogic,
    Init3rd,
    InitSucc,
};
STAGE_ENUM_NAMES(GameInitState, NotInit, InitFailed, InitBase, InitLaunchUI, InitRes, InitLua, InitNet, InitLang,
                 InitUI, InitLogic, Init3rd, InitSucc);

/// Brings the client up as one routine on the entry object, step by step: base, UI root, launch screen, resources,
/// language, Lua, vendor services, UI, logic. Each step logs its success line, or its failure line and ends the
/// application; an exception from a step is logged with its trace and fails the start-up with exit status 1.
/// Each change of state raises event 1 with the new state; success raises 5151. Main thread only.
class GameIniter {
public:
    static constexpr int EventInitStateChange = 1, EventGameInitSucc = 5151;

    /// The start-up routine; the entry object starts it as its node is made.
    Routine DoInit();

    GameInitState _initState() const { return _gameInitState; }
    /// A change raises event 1.
    void _initState(GameInitState state);

private:
    Routine _DoInit_Base();
    Routine _DoInit_UIRoot();
    Routine _OpenLaunchUI();
    Routine _DoInit_Res();
    Routine _DoInit_Lang();
    Routine _DoInit_Lua();
    Routine _DoInit_3rd();
    Routine _DoInit_UI();
    Routine _DoInit_Logic();
    /// The managers of the logic step, in order: scenes, the battle, the entities, the player record.
    void _InitMgr();
    /// The launch screen from the packaged template, on the Loading layer above everything there; a missing template
    /// fails the start-up.
    void _OpenLaunchPanel();
    void _OnInitSucc();
    void _LogDeviceProfile() const;

    static constexpr int LAUNCH_SORTING_ORDER = 999;

    std::string _esKey;
    Ref<LaunchPanel> _launchPanel;
    GameInitState _gameInitState = GameInitState::NotInit;
};

}  // namespace stage
