#include "shell/game_initer.h"

#include <array>
#include <vector>

#include "base/event/event_mgr.h"
#include "base/time/time_mgr.h"
#include "base/util/layer_mgr.h"
#include "base/util/log.h"
#include "battle/actor/actor_mgr.h"
#include "battle/entity/entity_mgr.h"
#include "battle/numbers/entity_ui_cache_mgr.h"
#include "core/text/ini_parser.h"
#include "core/update/res_monitor.h"
#include "core/util/env.h"
#include "core/util/file_utility.h"
#include "core/util/routine_utility.h"
#include "platform/assets/package.h"
#include "platform/assets/text_asset.h"
#include "platform/canvas/canvas.h"
#include "platform/engine/device.h"
#include "platform/engine/engine.h"
#include "platform/render/graphics.h"
#include "platform/render/render_device.h"
#include "platform/scene/node.h"
#include "platform/scene/template_asset.h"
#include "platform/store/save_store.h"
#include "platform/util/console.h"
#include "platform/util/format.h"
#include "services/ads_mgr.h"
#include "services/lua_mgr.h"
#include "services/multi_lang_mgr.h"
#include "services/sdk_mgr.h"
#include "services/shader_mgr.h"
#include "shell/game_main.h"
#include "shell/launch_panel.h"
#include "shell/scene_mgr.h"
#include "shell/user_mgr.h"
#include "ui/widgets/ui_graphic_raycaster.h"
#include "ui/window/ui_layer_mgr.h"
#include "ui/window/ui_mgr.h"

namespace stage {

namespace {

const Env& Settings() {
    static const Env defaults;
    const Env* env = Env::Instance();
    return env ? *env : defaults;
}

// The steps in their order: each runs, then the check writes its line under the step's name.
struct Step {
    const char* name;
    Routine (GameIniter::*run)();
};

}  // namespace

void GameIniter::_initState(GameInitState state) {
    if (state == _gameInitState) return;
    _gameInitState = state;
    EventMgr::Notify(EventInitStateChange, state);
}

Routine GameIniter::DoInit() {
    static constexpr std::array<Step, 9> STEPS{{
        {"Base", &GameIniter::_DoInit_Base},
        {"UI Root", &GameIniter::_DoInit_UIRoot},
        {"Launch UI", &GameIniter::_OpenLaunchUI},
        {"Res", &GameIniter::_DoInit_Res},
        {"Lang", &GameIniter::_DoInit_Lang},
        {"Lua", &GameIniter::_DoInit_Lua},
        {"3rd", &GameIniter::_DoInit_3rd},
        {"UI", &GameIniter::_DoInit_UI},
        {"Logic", &GameIniter::_DoInit_Logic},
    }};
    // Keep running in the background, never let the screen sleep: the player does both already.
    Engine::SetTargetFrameRate(30);
    _initState(GameInitState::NotInit);
    _LogDeviceProfile();
    for (const Step& step : STEPS) {
        bool failed = false;
        try {
            co_await (this->*step.run)();
        } catch (const std::exception& failure) {
            Log::Err<GameIniter>("{0}: {1}\n{2}", ExceptionType(failure), failure.what(), ExceptionTrace(failure));
            failed = true;
        }
        if (failed || _gameInitState == GameInitState::InitFailed) {
            Log::Err<GameIniter>("{0} Init Failed!", step.name);
            GameMain::Quit(1);
            co_return;
        }
        Log::Info<GameIniter>("{0} Init Succ!", step.name);
        if (step.run == &GameIniter::_DoInit_Res && ResMonitor::resUpdateState() == ResUpdateState::Res_ForceUpdate) {
            // A new application package is required: the launch screen keeps its dialog until the player leaves.
            Log::Err("需要下载新包！");
            co_return;
        }
    }
    _initState(GameInitState::InitSucc);
    // The wake-up reads tables too (sound, damage rules): its failure ends the start-up as a step's does.
    try {
        _OnInitSucc();
    } catch (const std::exception& failure) {
        Log::Err<GameIniter>("{0}: {1}\n{2}", ExceptionType(failure), failure.what(), ExceptionTrace(failure));
        Log::Err<GameIniter>("Wake Up Init Failed!");
        GameMain::Quit(1);
    }
}

Routine GameIniter::_DoInit_Base() {
    _initState(GameInitState::InitBase);
    if (Env* env = Env::Instance()) env->SetIsDebug(false);
    Log::Init();
    TimeMgr::Init();
    SaveStore::Default();
    _esKey.clear();
    if (const auto settings = Resources::Load<TextAsset>("Internal/g")) {
        Bytes bytes = settings->bytes();
        FileUtility::SampleDecrypt(bytes);
        INIParser parser;
        parser.Parse("G", bytes);
        _esKey = parser.GetString("Game", "usd", "");
    } else {
        Log::Err<GameIniter>("the internal settings \"Internal/g\" are not packaged");
    }
    co_return;
}

Routine GameIniter::_DoInit_UIRoot() {
    UIMgr::InitRoot();
    co_await NextFrame{};
}

Routine GameIniter::_OpenLaunchUI() {
    _initState(GameInitState::InitLaunchUI);
    _OpenLaunchPanel();
    co_await NextFrame{};
}

Routine GameIniter::_DoInit_Res() {
    _initState(GameInitState::InitRes);
    co_await ResMonitor::InitEnv();
}

Routine GameIniter::_DoInit_Lang() {
    _initState(GameInitState::InitLang);
    MultiLangMgr::Init();
    co_return;
}

Routine GameIniter::_DoInit_Lua() {
    _initState(GameInitState::InitLua);
    LuaMgr& lua = *LuaMgr::Instance();
    lua.rootPath(Settings().LuaScriptRootDir);
    lua.bridgePath(Settings().BridgeScriptRootDir);
    lua.Init();
    lua.DoFile("main.lua");
    co_await RoutineUtility::fixedStepWait;
}

Routine GameIniter::_DoInit_3rd() {
    _initState(GameInitState::Init3rd);
    AdsMgr::Init();
    GameMain::AddComponent<FirebaseMgr>();
    GameMain::AddComponent<AppFlyerMgr>();
    GameMain::AddComponent<FacebookMgr>();
    co_await NextFrame{};
}

Routine GameIniter::_DoInit_UI() {
    _initState(GameInitState::InitUI);
    UIMgr::Init();
    EntityUICacheMgr::Init();
    co_await NextFrame{};
}

Routine GameIniter::_DoInit_Logic() {
    _initState(GameInitState::InitLogic);
    LuaMgr::Instance()->Call("Client.BeginInitGame", _esKey);
    co_await RoutineUtility::fixedStepWait;
    _InitMgr();
}

void GameIniter::_InitMgr() {
    ShaderMgr::Init();
    SceneMgr::InitScene();
    BtleMgr::InitBtle();
    EntityMgr::Instance().Init();
    UserMgr::Init();
}

void GameIniter::_OpenLaunchPanel() {
    const auto launch = Resources::Load<TemplateAsset>(Settings().LaunchUI);
    if (!launch) {
        Log::Err<GameIniter>("the launch screen \"{0}\" is not packaged", Settings().LaunchUI);
        _initState(GameInitState::InitFailed);
        return;
    }
    Node* panel = Instantiate(*launch);
    UILayerMgr::AddChild(UILayerType::Loading, panel, false);
    if (const Node* root = UIMgr::uiRoot()) LayerMgr::SetLayer(panel, root->layer(), true);
    Canvas* canvas = panel->GetOrAddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = UILayerMgr::GetLayerName(UILayerType::Loading);
    canvas->sortingOrder = LAUNCH_SORTING_ORDER;
    GUIHelper::AddGraphicRaycaster(panel);
    _launchPanel = panel->GetComponent<LaunchPanel>();
    panel->SetActive(true);
    if (LaunchPanel* component = _launchPanel.Get()) {
        component->InitPanel();
    } else {
        Log::Err<GameIniter>("the launch screen \"{0}\" has no LaunchPanel", Settings().LaunchUI);
    }
}

void GameIniter::_OnInitSucc() {
    GameMain::Instance()->WakeUp();
    EventMgr::Notify(EventGameInitSucc);
}

void GameIniter::_LogDeviceProfile() const {
    const Vec2i screen = Device::screenSize();
    const RenderDevice& graphics = Graphics::device();
    const bool drawn = graphics.drawsPixels();
    Console::Info(
        Format("[{0}] supportsInstancing:[{1}] deviceName:[{2}] deviceModel:[{3}] graphicsDeviceName:[{4}] \r\n"
               "            graphicsDeviceType:[{5}] systemMemorySize:[{6}] graphicsMemorySize:[{7}] shaderModel:[{8}] "
               "supports2DArrayTextures [{9}] copyTextureSupport [{10}] graphicsDeviceVendor[{11}]",
               Format("{0} x {1}", screen.x, screen.y), drawn, Device::name(), Device::model(), graphics.name(),
               drawn ? "OpenGLES3" : "Null", Device::memoryMegabytes(), graphics.memoryMegabytes(), drawn ? 35 : 0,
               drawn, drawn ? "Basic" : "None", drawn ? "GL" : "None"));
}

}  // namespace stage
