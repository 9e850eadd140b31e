#include <gmock/gmock.h>

#include "core/res/res_mgr.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/device.h"
#include "platform/input/event_system.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "shell/services/lua_mgr.h"
#include "shell/support/script_package.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

// A window with one button in the middle of the screen, whose script counts what reaches it.
constexpr const char* UI_MODULE = R"(
UI = { calls = {}, tables = {} }
local function note(what) UI.calls[#UI.calls + 1] = what end
function UI._CreateLuaUI(window) local t = { window = window } UI.tables[window.uiName] = t note("create") return t end
function UI._OnUILoadEnd(t, isMain) note("loaded") if UI.onLoad then UI.onLoad(t) end end
function UI._UIOpenComplete(t) note("opened") if UI.onOpen then UI.onOpen(t) end end
function UI._OnUIEvent(t, record)
    note("event " .. record.eventType .. " " .. record.fromName)
    UI.lastRecord = record
    if UI.onEvent then UI.onEvent(t, record) end
end
function UI.CloseUIAni(name, isSilent) UIMgr.HideUI(name, isSilent) end
function UI.DestroyUI(name) note("destroy " .. name) UIMgr.DestroyUI(name) end
function fails(code) local ok, message = pcall(loadstring(code)) return ok and "" or message end
)";

constexpr const char* WINDOW = R"({"nodes": [
  {"name": "Win", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "okBtn", "parent": 0, "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 200]},
   "components": {"Image": {}, "UIButton": {"targetGraphic": "okBtn", "invalidTime": 0}}},
  {"name": "title", "parent": 0, "components": {"UIText": {}}}
]})";

class UIWindowTest : public ScriptPackageTest {
protected:
    UIWindowTest() {
        maker.Add("bundles/ui/Hello.template.json", WINDOW)
            .Add("text/Cfg/UI.tsv",
                 "assetName\tassetPath\tlayer\tisPreload\tdestroyType\tuIStep\tisCloseCamera\topenAni\tcloseAni\t"
                 "openAudio\tcloseAudio\tflags\teventType\tmask\n"
                 "Hello\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n")
            // The buttons' default click sound.
            .Add("bundles/sounds/Click.wav", MakeSineWav(0.05f, 440, 8000))
            .Add("text/Cfg/Sound.tsv",
                 "id\tassetPath\tassetName\tisLoop\tisMusic\tpriority\n1\tsounds\tClick\t0\t0\t0\n")
            .Add("text/Cfg/UIFx.tsv", "id\tassetPath\tassetName\n");
        Script("main.lua", UI_MODULE);
        StartLua();
        UIMgr::InitRoot();
        UIMgr::Init();
    }
    void Run(const std::string& code) { LuaMgr::Instance()->lua()->Run(code, "=test"); }
    std::string Fails(const std::string& code) { return LuaMgr::Instance()->Invoke<std::string>("fails", code); }
    void Tap() {
        const Vec2i screen = Device::screenSize();
        const Vec2 centre(screen.x / 2.0f, screen.y / 2.0f);
        EventSystem::PointerDown(-1, centre);
        Advance(1);
        EventSystem::PointerUp(-1, centre);
        Advance(1);
    }
};

TEST_F(UIWindowTest, AMissingWidgetLogsOneErrorAndAFoundNameIsServedFromTheCache) {
    Run("UIMgr.CreateUI('Hello', '', true)");
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    window->Text_SetText("nothing", "x");
    window->Text_SetText("okBtn", "x");
    ExpectErrors({"Text_SetText error, ui[Hello:nothing] not found! ",
                  "Text_SetText error, ui[Hello:okBtn] missing component <UIText>! "});
    Node* title = window->FindChildUI("title");
    title->SetParent(window->FindChildUI("okBtn"), false);
    EXPECT_EQ(window->FindChildUI("title"), title);
}

TEST_F(UIWindowTest, LuaOpensAWindowAndHearsARealClickOnItsButton) {
    Run("UIMgr.CreateUI('Hello', '', true) UIMgr.ShowUI('Hello', false, -1, -1)");
    Advance(2);
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(window->GetSortingOrder(), 10);
    Run("UI.tables.Hello.window:RegisterEvent(1, 'okBtn') UI.tables.Hello.window:Text_SetText('title', 'Hi')");
    Tap();
    Run("assert(UI.calls[#UI.calls] == 'event 1 okBtn', UI.calls[#UI.calls])");
}

TEST_F(UIWindowTest, AScriptThatDestroysItsWindowInsideEachCallbackGetsErrorsAfterwardsAndNoCrash) {
    const size_t bundles = ResMgr::cachedBundleCount();
    Run(R"(
        UI.onEvent = function(t, record) UIMgr.DestroyUI(t.window.uiName) end
        UIMgr.CreateUI('Hello', '', true) UIMgr.ShowUI('Hello', false, -1, -1)
        UI.tables.Hello.window:RegisterEvent(1, 'okBtn')
    )");
    Advance(2);
    Tap();
    EXPECT_EQ(UIMgr::GetUI("Hello"), nullptr);
    Advance(2);
    EXPECT_THAT(Fails("return UI.tables.Hello.window:Text_SetText('title', 'x')"), testing::HasSubstr("UIBehaviour"));
    EXPECT_THAT(Fails("return UI.lastRecord.fromName"), testing::HasSubstr("UIEventHandler"));
    Advance(2);
    EXPECT_EQ(ResMgr::cachedBundleCount(), bundles);

    // Destroyed from its own load and open handlers too.
    for (const char* hook : {"onLoad", "onOpen"}) {
        Run(std::string("UI.") + hook + " = function(t) UIMgr.DestroyUI(t.window.uiName) end");
        Run("UIMgr.CreateUI('Hello', '', true) UIMgr.ShowUI('Hello', false, -1, -1)");
        Advance(3);
        EXPECT_EQ(UIMgr::GetUI("Hello"), nullptr) << hook;
        if (std::string_view(hook) == "onLoad") ExpectErrors({"Failed to show ui: Hello!"});
        Run(std::string("UI.") + hook + " = nil");
    }
}

}  // namespace
}  // namespace stage
