/*
 * Brings up Lua, the languages and the window manager for window tests. The constructor and Window
 * only collect files and table rows, Start packs them and starts the services, and after that
 * Create and Run drive everything through Lua. A small script module stands in for the real UI
 * scripts and notes calls in a list that Calls counts.
 */
#include "ui/support/ui_fixture.h"

#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "services/lua_mgr.h"
#include "services/multi_lang_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {

namespace {

// CloseUIAni hides the window at once instead of playing a closing animation, so tests need not
// wait for one.
constexpr const char* UI_MODULE = R"(
UI = { calls = {}, tables = {} }
function note(what) UI.calls[#UI.calls + 1] = what end
function UI._CreateLuaUI(window) local t = { window = window } UI.tables[window.uiName] = t return t end
function UI._OnUILoadEnd(t, isMain) end
function UI._UIOpenComplete(t) note("opened") end
function UI.CloseUIAni(name, isSilent) UIMgr.HideUI(name, isSilent) end
function UI.DestroyUI(name) UIMgr.DestroyUI(name) end
function win(name) return UI.tables[name].window end
function count(what) local n = 0 for _, c in ipairs(UI.calls) do if c == what then n = n + 1 end end return n end
)";

// What the entry object does after each frame's updates.
class UITicker : public Component {
public:
    void Update() override {
        TimeMgr::Update();
        StaticTimerHeap::Update();
    }
    // Runs after the Update of all components in the frame, so the window manager sees what timers
    // and scripts changed in it.
    void LateUpdate() override { UIMgr::Update(); }
};
STAGE_COMPONENT(UITicker);

}  // namespace

UIFixture::UIFixture() {
    maker.Add("text/Setting/Lang/cfg", "[English]\nsuffix=_en\n")
        .Add("text/Setting/Lang/resenmapping", "[UI/UIFx]\n")
        .Add("text/Cfg/Text.tsv", "id\tdesc_cn\tdesc_en\n");
    Script("main.lua", UI_MODULE);
}

UIFixture& UIFixture::Window(const std::string& name, const std::string& templateJson, const std::string& openAni,
                             const std::string& closeAni) {
    maker.Add("bundles/ui/" + name + ".template.json", templateJson);
    // The 14 values must keep the order of the header in Start, since a row is matched to its
    // columns by position.
    _uiRows += name + "\tui\tNormal\t0\t1\t\t0\t" + openAni + "\t" + closeAni + "\t0\t0\t\t0\t\n";
    return *this;
}

void UIFixture::Start(bool withUIFxTable) {
    // The collected rows are written here, so each Window call has to come before Start.
    maker.Add("text/Cfg/UI.tsv",
              "assetName\tassetPath\tlayer\tisPreload\tdestroyType\tuIStep\tisCloseCamera\topenAni\tcloseAni\t"
              "openAudio\tcloseAudio\tflags\teventType\tmask\n" +
                  _uiRows);
    if (withUIFxTable) maker.Add("text/Cfg/UIFx.tsv", "id\tassetPath\tassetName\n");
    StartLua();
    MultiLangMgr::Init();
    TimeMgr::Init();
    UIMgr::InitRoot();
    UIMgr::Init();
    // Created last, so that no frame reaches the managers before they are set up.
    Node::Create("ticker")->AddComponent<UITicker>();
}

UIBehaviour* UIFixture::Create(const std::string& name) {
    // The name is pasted into Lua source between single quotes, so it must not contain one.
    Run("UIMgr.CreateUI('" + name + "', '', true)");
    return UIMgr::GetUI(name);
}

void UIFixture::Run(const std::string& code) {
    LuaMgr::Instance()->lua()->Run(code, "=test");
}

int UIFixture::Calls(const std::string& what) {
    return LuaMgr::Instance()->Invoke<int>("count", what);
}

}  // namespace stage
