/*
 * Runs whole windows against a small script package: templates, an atlas, sounds and tables are
 * packed, Lua is started on a tiny UI module, and the UI manager creates windows from them. Tests
 * act from both sides, through Lua calls on a window and through simulated taps and drags, and
 * then read the nodes, the logged errors or the notes that the module appends to UI.calls. Many
 * compare counts of nodes, bundles, atlas references or Lua references before and after, so that
 * whatever a window took has to be given back. Handlers that destroy their own window are a
 * recurring case.
 */
#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "core/res/res_mgr.h"
#include "pack/atlas_packer.h"
#include "platform/assets/package.h"
#include "platform/audio/audio_clip.h"
#include "platform/canvas/canvas.h"
#include "platform/engine/device.h"
#include "platform/input/event_system.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/font.h"
#include "platform/util/file.h"
#include "services/camera_mgr.h"
#include "services/lua_mgr.h"
#include "services/shader_mgr.h"
#include "services/sound_mgr.h"
#include "services/support/script_package.h"
#include "support/allocations.h"
#include "ui/atlas/ui_atlas_mgr.h"
#include "ui/support/widget_window.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/ui_image.h"
#include "ui/widgets/ui_selectables.h"
#include "ui/widgets/ui_text.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

// A window with one button in the middle of the screen, whose script counts what reaches it.
constexpr const char* UI_MODULE = R"(
UI = { calls = {}, tables = {} }
local function note(what) UI.calls[#UI.calls + 1] = what end
function UI._CreateLuaUI(window) local t = { window = window } UI.tables[window.uiName] = t note("create") return t end
function UI._CreateChildLuaUI(window, parent) note("child " .. window.uiName) return { window = window } end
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

// The widget window with images of the atlas, a fill, and a panel of two children.
const std::string WINDOW = WidgetWindow(R"(
  {"name": "icon", "parent": 0, "rect": {"sizeDelta": [10, 10]},
   "components": {"UIImage": {"atlasName": "Common", "spriteName": "gem", "serializeFlag": 16, "raycastTarget": false}}},
  {"name": "icon2", "parent": 0, "components": {"UIImage": {"raycastTarget": false}}},
  {"name": "fill", "parent": 0, "components": {"UIImage": {"type": "Filled", "raycastTarget": false}}},
  {"name": "panel", "parent": 0, "components": {"UIImage": {"raycastTarget": false}}},
  {"name": "a", "parent": 8, "components": {"UIText": {"raycastTarget": false}}},
  {"name": "b", "parent": 8})");

// A card of an atlas picked up by drag and drop.
constexpr const char* DRAG = R"({"nodes": [
  {"name": "Drag", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "card", "parent": 0, "rect": {"anchorMin": [0.8, 0.8], "anchorMax": [0.8, 0.8], "sizeDelta": [100, 100]},
   "components": {"UIImage": {"atlasName": "Common", "spriteName": "gem"}}}
]})";

// The first transfer lies over the second, both over the button, both passing what they hear on.
constexpr const char* TRANSFERS = R"({"nodes": [
  {"name": "Over", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "okBtn", "parent": 0, "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 200]},
   "components": {"Image": {}, "UIButton": {"targetGraphic": "okBtn", "invalidTime": 0}}},
  {"name": "lower", "parent": 0, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Empty4Raycast": {}, "UIEventTransfer": {}}},
  {"name": "upper", "parent": 0, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Empty4Raycast": {}, "UIEventTransfer": {}}}
]})";

// A drag-and-drop item, a widget for plain drags and a button, side by side.
constexpr const char* DRAGS = R"({"nodes": [
  {"name": "Drags", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "item", "parent": 0, "rect": {"anchorMin": [0.2, 0.5], "anchorMax": [0.2, 0.5], "sizeDelta": [100, 100]},
   "components": {"Image": {}}},
  {"name": "pad", "parent": 0, "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [100, 100]},
   "components": {"Image": {}}},
  {"name": "okBtn", "parent": 0, "rect": {"anchorMin": [0.8, 0.5], "anchorMax": [0.8, 0.5], "sizeDelta": [100, 100]},
   "components": {"Image": {}, "UIButton": {"targetGraphic": "okBtn", "invalidTime": 0}}}
]})";

// A child window, and a list item with a button in it.
constexpr const char* KID = R"({"nodes": [{"name": "Kid", "components": {"UIBehaviour": {}}}]})";
// The button sits at 0.65 of the width and half the height, where Tap(0.65f) meets it. It has an
// Image but no UIButton, so its clicks come through the window's handling of plain widgets.
constexpr const char* ITEM = R"({"nodes": [
  {"name": "Item", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
  {"name": "btn", "parent": 0, "rect": {"anchorMin": [0.65, 0.5], "anchorMax": [0.65, 0.5], "sizeDelta": [60, 60]},
   "components": {"Image": {}}}
]})";

// A badge for a corner: its root is not stretched, but anchored to its parent's upper left corner.
constexpr const char* BADGE = R"({"nodes": [
  {"name": "Badge", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [40, 40],
   "anchoredPosition": [30, -20]}}
]})";

// Runs its Lua code in its first update.
class RunOnce : public Component {
public:
    // Lua source to run; empty means there is nothing to do, which is also the state after it has
    // run.
    std::string code;
    void Update() override {
        // The string is emptied before the script starts, so an error or a nested update cannot
        // run it a second time.
        if (!code.empty()) LuaMgr::Instance()->lua()->Run(std::exchange(code, {}), "=update");
    }
};
STAGE_COMPONENT(RunOnce);

// The global timers, run after each frame's updates as the entry object runs them.
class TimerTicker : public Component {
public:
    void Update() override { StaticTimerHeap::Update(); }
};
STAGE_COMPONENT(TimerTicker);

// Packs the tables and templates, starts Lua and then the UI manager, and gives the tests short
// ways to run Lua, open a window and drag a finger. The rows of the UI table decide much of the
// behaviour tested here, such as the layer, the mask, the open sound and whether the camera goes
// off.
class UIWindowTest : public ScriptPackageTest {
protected:
    UIWindowTest() {
        // The gem is 8 by 8 and the coin 4 by 6, and both differ from the size of the nodes that
        // show them, so a check of the native size tells which sprite was applied.
        const Bytes png = pack::EncodePng(Pixels({8, 8}, {255, 255, 255, 255}));
        // "Lost" names a layer that has no panel, which the packer refuses; the client's own answer is tested.
        maker.AllowBrokenNames()
            .Add("bundles/ui/Hello.template.json", WINDOW)
            .Add("bundles/ui/Over.template.json", TRANSFERS)
            .Add("bundles/ui/Drag.template.json", DRAG)
            .Add("bundles/ui/Cover.template.json", WINDOW)
            .Add("bundles/ui/MaskA.template.json", WINDOW)
            .Add("bundles/ui/MaskB.template.json", WINDOW)
            .Add("bundles/ui/Drags.template.json", DRAGS)
            .Add("bundles/ui/Kid.template.json", KID)
            .Add("bundles/ui/Item.template.json", ITEM)
            .Add("bundles/ui/Badge.template.json", BADGE)
            .Add("bundles/ui/Lost.template.json", KID)
            .Add("bundles/ui/Loud.template.json", KID)
            .Add("bundles/UI/UIAtlas/Common.atlas/gem.png", png)
            .Add("resources/Font/SigmarOne-Regular.ttf", ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
            .Add("bundles/UI/UIAtlas/Common.atlas/coin.png", pack::EncodePng(Pixels({4, 6}, {0, 0, 0, 255})))
            .Add("text/Cfg/Resource.tsv", "id\tassetPath\tassetName\tspriteName\n2\tUI/UIAtlas\tCommon\tcoin\n")
            .Add("text/Cfg/UI.tsv",
                 "assetName\tassetPath\tlayer\tisPreload\tdestroyType\tuIStep\tisCloseCamera\topenAni\tcloseAni\t"
                 "openAudio\tcloseAudio\tflags\teventType\tmask\n"
                 "Hello\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                 "Over\tui\tPopup\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                 // A full-screen window over the scene, which switches the main camera off while it is shown.
                 "Cover\tui\tPopup\t0\t1\t\t1\t\t\t0\t0\t\t0\t\n"
                 // Two windows that share the mask of the table, one above the other; a tap on it closes.
                 "MaskA\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t128,0,1\n"
                 "MaskB\tui\tPopup\t0\t1\t\t0\t\t\t0\t0\t\t0\t128,0,1\n"
                 "Drags\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                 "Kid\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                 "Item\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                 "Badge\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                 "Drag\tui\tNormal\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                 "Lost\tui\tTop\t0\t1\t\t0\t\t\t0\t0\t\t0\t\n"
                 "Loud\tui\tNormal\t0\t1\t\t0\t\t\t77\t0\t\t0\t\n")
            // The buttons' default click sound.
            .Add("bundles/sounds/Click.wav", MakeSineWav(0.05f, 440, 8000))
            .Add("text/Cfg/Sound.tsv",
                 "id\tassetPath\tassetName\tisLoop\tisMusic\tpriority\n1\tsounds\tClick\t0\t0\t0\n")
            .Add("text/Cfg/GameSet.tsv", "id\tfield\tdefVal\n1\tsoundVolume\t0.8\n2\tmusicVolume\t0.6\n")
            .Add("text/Cfg/UIFx.tsv", "id\tassetPath\tassetName\n")
            .Add("text/Cfg/UIMisc.tsv", "name\toverrrideSorting\tsortingOrder\tsiblingIndex\teventType\n");
        // The script has to be in the package before Lua starts. The UI manager comes last, when
        // the tables and the module's UI functions are there.
        Script("main.lua", UI_MODULE);
        StartLua();
        UIMgr::InitRoot();
        UIMgr::Init();
    }
    // A chunk name that begins with "=" appears in Lua's messages as it stands, here as "test".
    void Run(const std::string& code) { LuaMgr::Instance()->lua()->Run(code, "=test"); }
    // Runs the code under pcall through the Lua function "fails" and returns the error message, or
    // an empty string if the code succeeded. An expected error therefore does not end the test.
    std::string Fails(const std::string& code) { return LuaMgr::Instance()->Invoke<std::string>("fails", code); }
    /// A finger put down at `x` of the middle line, moved in four steps to `toX`, and lifted.
    void Drag(float x, float toX) {
        const Vec2i screen = Device::screenSize();
        const float y = screen.y / 2.0f;
        // The same pointer id, -1, in the press, the moves and the release makes them one gesture,
        // and the frame after each lets the widgets react before the next one.
        Input::PointerDown(-1, {screen.x * x, y});
        Advance(1);
        for (int step = 1; step <= 4; ++step) {
            // From 0.2 to 0.3 the four steps land at 0.225, 0.25, 0.275 and 0.3 of the width, so
            // the release comes where the last move ended.
            Input::PointerMove(-1, {screen.x * (x + (toX - x) * step / 4.0f), y});
            Advance(1);
        }
        Input::PointerUp(-1, {screen.x * toX, y});
        Advance(1);
    }
    // Creates and shows a window by its row's name and gives it two frames to open. It is also
    // called for windows that exist already and were hidden.
    void Open(const char* name = "Hello") {
        Run(Format("UIMgr.CreateUI('{0}', '', true) UIMgr.ShowUI('{0}', false, -1, -1)", name));
        Advance(2);
    }
};

TEST_F(UIWindowTest, AMissingWidgetLogsOneErrorAndAFoundNameIsServedFromTheCache) {
    Run("UIMgr.CreateUI('Hello', '', true)");
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    // Two different failures with a message each: no node of that name, and a node that lacks the
    // text component.
    window->Text_SetText("nothing", "x");
    window->Text_SetText("okBtn", "x");
    ExpectErrors({"Text_SetText error, ui[Hello:nothing] not found! ",
                  "Text_SetText error, ui[Hello:okBtn] missing component <UIText>! "});
    Node* title = window->FindChildUI("title");
    // The title now hangs below the button. That its old name still leads to the same node shows
    // that the answer comes from the cache of names.
    title->SetParent(window->FindChildUI("okBtn"), false);
    EXPECT_EQ(window->FindChildUI("title"), title);
}

TEST_F(UIWindowTest, AWrongSpriteLayerOrSoundIsBlamedOnItsWindowNodeAndRowBesideTheScriptLine) {
    Open();
    // The script has two lines and the failing call stands on the second, hence "hall.lua:2"
    // below. A chunk name that begins with "@" is taken by Lua as a file name.
    LuaMgr::Instance()->lua()->Run("local w = UI.tables.Hello.window\nw:Image_SetImage('icon', 'moon')",
                                   "@game/hall.lua");
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0],
                testing::StartsWith("[UIImage] sprite[Common.moon] is not exist or null, UI: Hello, node: "));
    EXPECT_THAT(errors[0], testing::EndsWith("Hello/icon, asked for at game/hall.lua:2"));

    // This failure is raised as a Lua error at the call and not merely logged, so it is caught
    // with Fails.
    EXPECT_THAT(
        Fails("UIMgr.CreateUI('Lost', '', true)"),
        testing::HasSubstr("the window Lost cannot be placed: the layer \"Top\" of its row Lost in the UI table"));
    EXPECT_EQ(UIMgr::GetUI("Lost"), nullptr);
    // The second argument is the name the window goes by, so the template Hello can be used for a
    // window called Again.
    Run("UIMgr.CreateUI('Hello', 'Again', true)");
    EXPECT_NE(UIMgr::GetUI("Again"), nullptr) << "the failed creation left nothing waiting";

    // The row asks for sound 77 when it opens, and the sound table has id 1 alone.
    Open("Loud");
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre("[SoundMgr] Sound id is error:77, asked for by the openAudio of the UI row Loud"));
}

// Who asked for a sound is put in words only for a sound id that the table lacks: a click's sound makes no text.
TEST_F(UIWindowTest, AClickSoundAllocatesNoMoreThanItsSoundPlayedDirectly) {
    SoundMgr::Init();
    Open();
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    // Each play finds the clip loaded and the instance of the last one ended.
    const auto allocations = [this](const auto& play) {
        const int64_t before = AllocationCount();
        play();
        const int64_t counted = AllocationCount() - before;
        Advance(std::chrono::seconds(1));
        return counted;
    };
    const auto click = [window] { window->PlayUISound(UISoundEventType::SoundOnClick, "okBtn"); };
    // A first click whose count is thrown away: it pays for loading the clip and for whatever else
    // is made once, which would otherwise be charged to the first measurement.
    allocations(click);
    // Sound 1 is the buttons' default click, so this is the cost that the click is allowed to
    // have. Equality means that the way from the click to the sound adds no allocation.
    const int64_t direct = allocations([] { EXPECT_GT(SoundMgr::PlaySound(1, true), 0); });
    EXPECT_EQ(allocations(click), direct);
}

TEST_F(UIWindowTest, LuaOpensAWindowAndHearsARealClickOnItsButton) {
    Run("UIMgr.CreateUI('Hello', '', true) UIMgr.ShowUI('Hello', false, -1, -1)");
    Advance(2);
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(window->GetSortingOrder(), 10);
    // Event types are plain numbers in Lua: 1 is a click, 3 a press, 4 a long press, 11 a double
    // click, 5 to 7 belong to a plain drag, and 8 and 9 begin and end a drag and drop. The module
    // notes them as "event", the type and the widget's name.
    Run("UI.tables.Hello.window:RegisterEvent(1, 'okBtn') UI.tables.Hello.window:Text_SetText('title', 'Hi')");
    Tap();
    Run("assert(UI.calls[#UI.calls] == 'event 1 okBtn', UI.calls[#UI.calls])");
}

TEST_F(UIWindowTest, ACloneDragOfAnAtlasImageHoldsAReferenceOfItsOwnUntilTheDrop) {
    Open("Drag");
    Run("UI.tables.Drag.window:RegisterEvent(8, 'card') UI.tables.Drag.window:RegisterEvent(9, 'card')");
    UIAtlasMgr& atlases = *UIMgr::uiAtlasMgr();
    // Taken after opening, so the card's own reference is in it and a change from here on comes
    // from the drag.
    const size_t held = atlases.RefCount("Common");
    const Vec2 screen(Device::screenSize());
    // The card is anchored at 0.8 of both width and height, so this point is its middle.
    const Vec2 at = screen * 0.8f;
    EventSystem::PointerDown(-1, at);
    Advance(1);
    EXPECT_EQ(atlases.RefCount("Common"), held + 1) << "the proxy is an image of the atlas too";
    EventSystem::PointerMove(-1, screen * 0.5f);
    Advance(1);
    EventSystem::PointerUp(-1, screen * 0.5f);
    Advance(2);
    Run("assert(UI.calls[#UI.calls] == 'event 9 card', UI.calls[#UI.calls])");
    EXPECT_EQ(atlases.RefCount("Common"), held) << "the dropped proxy let its reference go";
}

TEST_F(UIWindowTest, AnImageIdDragShowsTheSpriteOfThatResourceAtItsOwnSize) {
    Open("Drag");
    // Id 2 is a row of the resource table that names the coin in the atlas Common, while the card
    // itself shows the gem.
    Run("local w = UI.tables.Drag.window w:RegisterEvent(8, 'card') w:RegisterEvent(9, 'card') "
        "w:SetDragDropImgId('card', 2)");
    // Searches depth first through the whole UI tree, as the test does not fix where the proxy
    // hangs. A std::function is used because the lambda has to call itself by name. The result is
    // null if nothing is called "card_Drag".
    const std::function<Node*(Node*)> find = [&](Node* node) -> Node* {
        if (node->name() == "card_Drag") return node;
        for (Node* child : node->children()) {
            if (Node* found = find(child)) return found;
        }
        return nullptr;
    };
    const Vec2 screen(Device::screenSize());
    EventSystem::PointerDown(-1, screen * 0.8f);
    Advance(1);
    Node* proxy = find(UIMgr::uiRoot());
    ASSERT_NE(proxy, nullptr);
    auto* image = proxy->GetComponent<UIImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->spriteName(), "coin") << "resource 2";
    EXPECT_NE(image->sprite(), nullptr);
    // The size of the coin, not the 100 by 100 of the card being dragged.
    EXPECT_EQ(proxy->rectTransform()->rect().size(), Vec2(4, 6));
    EventSystem::PointerUp(-1, screen * 0.8f);
    Advance(2);
    Run("assert(UI.calls[#UI.calls] == 'event 9 card', UI.calls[#UI.calls])");
}

TEST_F(UIWindowTest, ATextSwitchesToThePackagedDefaultFont) {
    Open();
    auto* title = UIMgr::GetUI("Hello")->FindChildUI("title")->GetComponent<UIText>();
    // The path is that of the packaged font; the fixture filled it with a font file of the system,
    // so the comparison is about the object loaded and not about its look.
    const auto packaged = Resources::Load<Font>("Font/SigmarOne-Regular");
    ASSERT_NE(packaged, nullptr);
    ASSERT_NE(title->font(), packaged) << "a text without a font of its own starts with the system's";
    title->AssignDefaultFont();
    EXPECT_EQ(title->font(), packaged);
}

TEST_F(UIWindowTest, AScriptThatDestroysItsWindowInsideEachCallbackGetsErrorsAfterwardsAndNoCrash) {
    // Taken before the window exists, so that its template and atlas have to be released for the
    // count to match at the end.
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
    // The Lua table still holds the window after its destruction. A call through it has to fail
    // with an error that names the type, and the record of the last event has to behave the same
    // way.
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
        // With onLoad the window is gone before ShowUI is reached, so showing it fails with a
        // message. With onOpen it was already being shown, and nothing is logged.
        if (std::string_view(hook) == "onLoad") ExpectErrors({"Failed to show ui: Hello!"});
        // The hook has to go, or the next round's window would be destroyed by this one and not by
        // the hook under test.
        Run(std::string("UI.") + hook + " = nil");
    }
}

TEST_F(UIWindowTest, ImagesHoldTheirAtlasWhileTheyLiveAndTurnGrayWithoutChangingEachOther) {
    Open();
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    auto* icon = window->FindChildUI("icon")->GetComponent<UIImage>();
    ASSERT_NE(icon->sprite(), nullptr) << "the template's sprite shows once the image is used";
    // The template gives the node 10 by 10; loading the sprite replaced that with the gem's own
    // size.
    EXPECT_EQ(icon->rectTransform()->sizeDelta(), Vec2(8, 8)) << "native size on the first load";
    EXPECT_EQ(UIMgr::uiAtlasMgr()->RefCount("Common"), 1u);

    // An image can be chosen by resource id or by sprite name. icon2 had no atlas until now, so
    // the id also brings it the atlas, and a second reference with it.
    Run("UI.tables.Hello.window:Image_SetImage('icon2', 2) UI.tables.Hello.window:Image_SetImage('icon', 'coin')");
    auto* icon2 = window->FindChildUI("icon2")->GetComponent<UIImage>();
    EXPECT_EQ(icon2->spriteName(), "coin");
    EXPECT_EQ(icon->spriteName(), "coin");
    EXPECT_EQ(icon->rectTransform()->sizeDelta(), Vec2(4, 6));
    EXPECT_EQ(UIMgr::uiAtlasMgr()->RefCount("Common"), 2u);

    // The shared gray material keeps full gray; a saturation makes a material of the image's own.
    Run("UI.tables.Hello.window:Image_SetGray('icon', true) UI.tables.Hello.window:Image_SetGray('icon2', 0.5)");
    const auto shared = ShaderMgr::GetShadedMaterial("Game/UI/UIGrayColor");
    EXPECT_EQ(icon->material(), shared);
    ASSERT_NE(icon2->material(), shared);
    EXPECT_TRUE(shared->IsKeywordEnabled(ShaderKey::STAGE_UI_GRAY));
    EXPECT_TRUE(icon2->material()->IsKeywordEnabled(ShaderKey::STAGE_UI_GRAY)) << "every gray material";
    EXPECT_FLOAT_EQ(icon2->material()->GetFloat(ShaderMgr::ID_SATURATION), 0.5f);
    EXPECT_FLOAT_EQ(shared->GetFloat(ShaderMgr::ID_SATURATION), 0);
    Run("UI.tables.Hello.window:Image_SetGray('icon2', 0.2)");
    EXPECT_FLOAT_EQ(icon2->material()->GetFloat(ShaderMgr::ID_SATURATION), 0.5f) << "fixed while gray";
    // Switching gray off first is what lets the image choose its material anew; without it the
    // saturation of 0.5 would stay, as the line before shows.
    Run("UI.tables.Hello.window:Image_SetGray('icon2', false) UI.tables.Hello.window:Image_SetGray('icon2', true)");
    EXPECT_EQ(icon2->material(), shared);
    EXPECT_FLOAT_EQ(shared->GetFloat(ShaderMgr::ID_SATURATION), 0);

    // Colour memory, and the fill that only a filled image takes.
    Run("UI.tables.Hello.window:Image_ResetColor('icon') UI.tables.Hello.window:Image_SetColor('icon', 'f00')");
    EXPECT_EQ(icon->color(), Color(1, 0, 0, 1));
    Run("UI.tables.Hello.window:Image_ResetColor('icon')");
    EXPECT_EQ(icon->color(), Color(1, 1, 1, 1));
    // A started fill returns an id above 0. The icon is not of the filled type, so its call
    // returns 0, starts nothing and logs an error. The function gets the window's Lua table as its
    // argument.
    Run("UI.fillId = UI.tables.Hello.window:Image_AutoFillAmount('fill', 0, 1, 0.1, function(t) UI.filled = t end)"
        "assert(UI.tables.Hello.window:Image_AutoFillAmount('icon', 0, 1, 0.1) == 0)");
    ExpectErrors({"UIBehaviour[Hello].Image_AutoFillAmount error, image type mast Image.Type.Filled! "});
    Advance(200.0);
    Run("assert(UI.fillId > 0 and UI.filled == UI.tables.Hello)");

    // Destroying the window releases both images' references; at zero the atlas lets its bundle go
    // as well.
    UIMgr::DestroyUI("Hello");
    Advance(2);
    EXPECT_EQ(UIMgr::uiAtlasMgr()->RefCount("Common"), 0u);
    EXPECT_FALSE(ResMgr::IsBundleCached("UI/UIAtlas"));
}

TEST_F(UIWindowTest, ValueWidgetsCallLuaWithTheWindowsTableAndTheirFailureValues) {
    Open();
    // Setting the slider calls its function, while SetOn with false as its last argument does not,
    // which is why the slider's 0.25 is the first value seen. Getters on an unknown name return
    // -1, 0, an empty string or false and log an error each, so a script can go on after them.
    Run(R"(
        local w = UI.tables.Hello.window
        UI.seen = {}
        w:UIToggle_SetCallback('toggle', function(t, on) UI.seen[#UI.seen + 1] = (t == UI.tables.Hello) and tostring(on) end)
        w:UISlider_OnValChange('slider', function(t, v) UI.seen[#UI.seen + 1] = (t == UI.tables.Hello) and v end)
        w:UIToggle_SetOn('toggle', true, false)
        w:UISlider_SetVal('slider', 0.25)
        assert(w:UIToggle_IsOn('toggle') and w:UISlider_GetVal('slider') == 0.25)
        assert(w:UISlider_GetVal('nothing') == -1 and w:Input_GetLimit('nothing') == 0 and w:Input_GetText('nothing') == '')
        assert(not w:UIToggle_IsOn('nothing'))
    )");
    ExpectErrors({"UISlider_GetVal error, ui[Hello:nothing] not found! ", "Input_GetLimit error, ui[Hello:nothing]",
                  "Input_GetText error, ui[Hello:nothing]", "UIToggle_IsOn error, ui[Hello:nothing]"});
    Tap(0.2f);  // a real click turns the toggle off again
    // Two entries in all: a toggle callback from SetOn would have made a third.
    Run("assert(#UI.seen == 2 and UI.seen[1] == 0.25 and UI.seen[2] == 'false', tostring(UI.seen[2]))");
    Run("UI.tables.Hello.window:UIToggle_SetGroup('toggle', 'nothing')");
    ExpectErrors({"UIToggleGroup_SetToggle error, ui[Hello:nothing] not found! "});
}

TEST_F(UIWindowTest, AlphaFadesFadeAGroupOrTheGraphicAndAGivenStartIsTheGraphics) {
    Open();
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    Node* panel = window->FindChildUI("panel");
    // The group starts at 0.6 and the fade is asked to start at 0.2; two different values show
    // which of them receives the given start.
    panel->AddComponent<CanvasGroup>()->alpha = 0.6f;
    EXPECT_GT(window->Kinetra_Alpha("panel", 1.0f, 0.2f, 0.0f, 0), 0);
    auto* group = panel->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.6f) << "two children: the whole subtree fades, from where it stands";
    EXPECT_FLOAT_EQ(panel->GetComponent<UIImage>()->color().a, 0.2f) << "the start is the graphic's own alpha";
    // The fade lasts one second, so 1100 ms carry it past its end.
    Advance(std::chrono::milliseconds(1100));
    EXPECT_FLOAT_EQ(group->alpha, 0);

    // A graphic without children fades itself, from where it stands.
    EXPECT_GT(window->Kinetra_AlphaDelay("icon", 0.1f, 0, 0, 0), 0);
    // Fading the icon must not add a group to it, since it has no children that would have to fade
    // along.
    EXPECT_EQ(window->FindChildUI("icon")->GetComponent<CanvasGroup>(), nullptr);
    Advance(200.0);
    EXPECT_FLOAT_EQ(window->FindChildUI("icon")->GetComponent<UIImage>()->color().a, 0);
    EXPECT_EQ(window->Kinetra_Alpha("nothing", 1, 0, 0), 0);
    ExpectErrors({"Kinetra_Alpha error, ui[Hello:nothing] not found! "});
}

TEST_F(UIWindowTest, OverlappingEventTransfersHandATapDownToTheButtonOnce) {
    Open("Over");
    // "upper" comes later in the template and so lies on top; it has to hear the tap first. The
    // joined text would also reveal a transfer that heard it twice.
    Run(R"(
        local w = UI.tables.Over.window
        UI.heard = {}
        for _, name in ipairs({'upper', 'lower'}) do
            w:SetEventTransferFunc(name, function(t, type) UI.heard[#UI.heard + 1] = name .. type end)
        end
        w:RegisterEvent(1, 'okBtn')
    )");
    Tap();
    Run("assert(table.concat(UI.heard, ' ') == 'upper1 lower1', table.concat(UI.heard, ' '))");
    Run("assert(UI.calls[#UI.calls] == 'event 1 okBtn', UI.calls[#UI.calls])");
}

TEST_F(UIWindowTest, TheClickCoolDownRunsOnRealTimeSoAPausedClockStillTakesClicks) {
    Open();
    Run("local w = UI.tables.Hello.window w:RegisterEvent(1, 'okBtn') UI.count = 0 "
        "UI.onEvent = function() UI.count = UI.count + 1 end");
    // The button gets a cool-down between clicks. On the paused clock it would never run out, and
    // the second and third tap would be swallowed.
    UIMgr::GetUI("Hello")->FindChildUI("okBtn")->GetComponent<UIButton>()->invalidTime = 50;
    TimeMgr::Init();
    TimeMgr::OnPause();
    for (int i = 0; i < 3; ++i) {
        Tap();
        Advance(400.0);
    }
    TimeMgr::OnResume();
    Run("assert(UI.count == 3, UI.count)");
}

TEST_F(UIWindowTest, DestroyedFromItsPressValueChangeAndMaskCloseHandlersAWindowGoesQuietly) {
    // hook is Lua text that ties the function "gone" to one kind of callback, and x is the place
    // on the middle line where a tap sets it off.
    struct Case {
        const char* hook;
        float x;
    };
    for (const Case& c :
         {Case{"w:RegisterEvent(3, 'okBtn') UI.onEvent = gone", 0.5f},
          Case{"w:UIToggle_SetCallback('toggle', gone)", 0.2f},
          Case{"w:SetMaskCloseFunc(function() gone(UI.tables.Hello) end) w:SetMask(128, false, true)", 0.03f}}) {
        const size_t bundles = ResMgr::cachedBundleCount();
        // A new window is opened for every case, because the one before has been destroyed by its
        // handler.
        Open();
        // The hook is appended to the same chunk, after the local function, so that "gone" is in
        // its scope. The counter shows that the handler ran exactly once.
        Run(std::string("local w = UI.tables.Hello.window UI.gone = 0 "
                        "local function gone(t) UI.gone = UI.gone + 1 UIMgr.DestroyUI(t.window.uiName) end ") +
            c.hook);
        Tap(c.x);
        Advance(2);
        EXPECT_EQ(UIMgr::GetUI("Hello"), nullptr) << c.hook;
        Run("assert(UI.gone == 1, UI.gone)");
        EXPECT_THAT(Fails("return UI.tables.Hello.window:UIToggle_IsOn('toggle')"), testing::HasSubstr("UIBehaviour"));
        // A second tap on the same place, now without the window: it must neither reach the old
        // handler nor raise the counter of bundles.
        Tap(c.x);
        Advance(2);
        EXPECT_EQ(ResMgr::cachedBundleCount(), bundles) << c.hook;
        Run("UI.onEvent = nil");
    }
}

// The number of nodes in the tree below and including this one; a node without children gives 1.
int CountNodes(const Node* node) {
    int count = 1;
    for (const Node* child : node->children()) count += CountNodes(child);
    return count;
}

// The Lua references held: the registry's integer slots that hold a value rather than a link of its free list.
int CountLuaRefs() {
    lua_State* L = LuaMgr::Instance()->lua()->state();
    int count = 0;
    // lua_next starts from a nil key, and each turn leaves the key for the next while the value is
    // popped. The last call removes the key itself, so the stack ends as it began. A reference to
    // a plain number would not be counted, as it looks like a free slot.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) != LUA_TNUMBER) ++count;
        lua_pop(L, 1);
    }
    return count;
}

TEST_F(UIWindowTest, AfterWindowsOpenAndGoNodesBundlesAndLuaReferencesAreBackWhereTheyBegan) {
    // One round first, so that what lives for the run (shared materials, the sound, the class tables) is made.
    Open();
    UIMgr::DestroyUI("Hello");
    Advance(3);
    // Lua objects that nobody uses any more still hold their references until they are collected,
    // so the collector runs before the counts here and again at the end of each round.
    Run("collectgarbage()");
    const int nodes = CountNodes(UIMgr::uiRoot()), refs = CountLuaRefs();
    const size_t bundles = ResMgr::cachedBundleCount();
    for (int round = 0; round < 3; ++round) {
        Open();
        Open("Over");
        Run(R"(
            local w = UI.tables.Hello.window
            w:RegisterEvent(1, 'okBtn') w:UIToggle_SetCallback('toggle', function() end)
            w:Image_SetImage('icon2', 2) w:Kinetra_Move('okBtn', 0.1, 5, 5, 0, function() end)
            UI.tables.Over.window:SetEventTransferFunc('upper', function() end)
        )");
        Tap(0.2f);
        // Guards the test against itself: if the count did not rise while windows are open, its
        // being equal afterwards would say nothing.
        ASSERT_GT(CountLuaRefs(), refs) << "the count sees what open windows hold";
        ASSERT_GT(CountNodes(UIMgr::uiRoot()), nodes);
        UIMgr::DestroyUI("Hello");
        UIMgr::DestroyUI("Over");
        Advance(3);
        // The module's own tables and its last record are dropped first; they would keep the
        // closed windows' Lua objects alive through the collection.
        Run("UI.tables = {} UI.lastRecord = nil collectgarbage()");
        EXPECT_EQ(CountNodes(UIMgr::uiRoot()), nodes) << round;
        EXPECT_EQ(ResMgr::cachedBundleCount(), bundles) << round;
        EXPECT_EQ(CountLuaRefs(), refs) << round;
    }
}

TEST_F(UIWindowTest, AWindowThatItsOwnOpenHandlerHidesLeavesTheMainCameraOn) {
    CameraMgr::Init();
    CameraMgr::SetMainCamEnable(true);
    Camera* camera = CameraMgr::mainCam();
    ASSERT_NE(camera, nullptr);
    // The row of Cover has isCloseCamera set, and the camera's state follows whether the window is
    // shown.
    Open("Cover");
    EXPECT_FALSE(camera->enabled()) << "a shown window of the row covers the scene";
    Run("UIMgr.HideUI('Cover', true)");
    EXPECT_TRUE(camera->enabled());

    // Hides the window from within its own opening, before ShowUI's work is done. If the camera
    // were switched off after that without another look at the window, it would stay off.
    Run("UI.onOpen = function(t) UIMgr.HideUI(t.window.uiName, true) end");
    Run("UIMgr.ShowUI('Cover', false, -1, -1)");
    Advance(2);
    Run("UI.onOpen = nil");
    EXPECT_FALSE(UIMgr::GetUI("Cover")->IsActive());
    EXPECT_TRUE(camera->enabled()) << "hidden by its open handler, it covers nothing";
    Open("Cover");
    EXPECT_FALSE(camera->enabled()) << "and a later show still switches the camera off";
    Run("UIMgr.HideUI('Cover', true)");
    EXPECT_TRUE(camera->enabled());
}

TEST_F(UIWindowTest, AChildCreationThatFailedCanBeAskedForAgain) {
    Open();
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    // The templates cannot be found until the hook goes, as when a language's copy is missing.
    ResMgr::SetResRelocateHook(
        [](std::string_view path, std::string_view name, std::string& rtPath, std::string& rtName) {
            rtPath = path;
            rtName = name == "Kid" || name == "Item" ? "Gone" : name;
        });
    Run("UIMgr.CreateChildUI(UI.tables.Hello.window, 'Kid')");
    int called = 0;
    window->AddNewChild(window->node(), "Item", "item", [&](Node*) { ++called; });
    Advance(2);
    // Each of the two requests leaves a pair of messages, one from the asset load and one that
    // says what it was for.
    ExpectErrors({"Asset load failed", "Main UI[Hello]: load child ui[Kid] template fail", "Asset load failed",
                  "add child fail, load asset ui/Item fail"});
    ResMgr::SetResRelocateHook(nullptr);

    Run("UIMgr.CreateChildUI(UI.tables.Hello.window, 'Kid')");
    // The last note belongs to the child's loading, so its creation is the one before.
    Run("assert(UI.calls[#UI.calls - 1] == 'child Kid', UI.calls[#UI.calls - 1])");
    EXPECT_TRUE(window->HasChildUI("Kid"));
    window->AddNewChild(window->node(), "Item", "item", [&](Node*) { ++called; });
    Advance(2);
    // Just one call in all: the first request failed without calling its function, and the second
    // one succeeded.
    EXPECT_EQ(called, 1);
    EXPECT_NE(window->FindChildUI("item/btn"), nullptr);
}

TEST_F(UIWindowTest, AClosingTapOnTheSharedMaskCallsBackTheWindowThatWasTapped) {
    // The callback has to come without arguments. select('#', ...) counts nil arguments too, so a
    // nil passed by mistake would be noted as "arguments".
    Run(R"(
        UI.closed = {}
        for _, name in ipairs({'MaskA', 'MaskB'}) do
            UIMgr.CreateUI(name, '', true)
            UI.tables[name].window:SetMaskCloseFunc(function(...)
                UI.closed[#UI.closed + 1] = select('#', ...) == 0 and name or 'arguments'
            end)
            UIMgr.ShowUI(name, false, -1, -1)
        end
    )");
    Advance(2);
    // The mask shows under the upper window; closing that window hands the mask to the lower one.
    Tap(0.03f);
    Run("assert(table.concat(UI.closed, ' ') == 'MaskB', table.concat(UI.closed, ' '))");
    EXPECT_FALSE(UIMgr::GetUI("MaskB")->IsActive());
    EXPECT_TRUE(UIMgr::GetUI("MaskA")->IsActive());
    Tap(0.03f);
    Run("assert(table.concat(UI.closed, ' ') == 'MaskB MaskA', table.concat(UI.closed, ' '))");
    EXPECT_FALSE(UIMgr::GetUI("MaskA")->IsActive());
}

// Returns the mask that is on the window now, or null. A mask is taken to be the first child, so
// that it lies behind the window's content, and an inactive one counts as none. The window has to
// exist and have at least one child.
Node* MaskOf(const char* name) {
    Node* first = UIMgr::GetUI(name)->node()->GetChild(0);
    return first->name() == "_Mask" && first->activeSelf() ? first : nullptr;
}

TEST_F(UIWindowTest, LuaRemovesAWindowsMaskAndAsksForItsTableMaskAgain) {
    Open("MaskA");
    ASSERT_NE(MaskOf("MaskA"), nullptr);
    // The window stays open without its mask, and SetMask without arguments afterwards takes the
    // values from the table row again.
    Run("UI.tables.MaskA.window:RemoveMask()");
    EXPECT_EQ(MaskOf("MaskA"), nullptr);
    Run("UI.tables.MaskA.window:SetMask()");
    EXPECT_NE(MaskOf("MaskA"), nullptr) << "the mask of its table row";
}

TEST_F(UIWindowTest, AnIndependentMaskMadeFirstIsNeverHandedOutAsTheSharedOne) {
    const auto maskOf = MaskOf;
    Open();
    // This mask is made before a window has asked for the shared one, so a search that takes the
    // first mask it finds would hand it to MaskB.
    Run("UI.tables.Hello.window:SetMask(100, false, false)");
    Node* own = maskOf("Hello");
    ASSERT_NE(own, nullptr);
    Open("MaskB");
    EXPECT_EQ(maskOf("Hello"), own) << "the independent mask stays with its window";
    ASSERT_NE(maskOf("MaskB"), nullptr);
    EXPECT_NE(maskOf("MaskB"), own);

    // Let go, the independent mask is a spare: the next independent request takes it, the shared one stays apart.
    Run("UIMgr.HideUI('Hello', true) UIMgr.HideUI('MaskB', true)");
    Advance(2);
    Open();
    Run("UI.tables.Hello.window:SetMask(100, false, false)");
    Open("MaskB");
    // The same node as before the hide: the spare was used again, even though both windows had
    // given up their masks.
    EXPECT_EQ(maskOf("Hello"), own);
    EXPECT_NE(maskOf("MaskB"), nullptr);
    EXPECT_NE(maskOf("MaskB"), own);
}

TEST_F(UIWindowTest, ClicksDoubleClicksAndLongPressesReachLuaFromButtonsAndPlainWidgetsAlike) {
    // The other tests in this fixture run without the global timers; here they have to tick for
    // the waiting clicks to be reported.
    Node::Create("timers")->AddComponent<TimerTicker>();
    Open("Drags");
    // heard() counts the notes that match exactly. Both widgets listen for click, double click and
    // long press at once, and it is the double click that makes a single click wait.
    Run(R"(
        function heard(what) local n = 0 for _, c in ipairs(UI.calls) do if c == what then n = n + 1 end end return n end
        local w = UI.tables.Drags.window
        for _, name in ipairs({'pad', 'okBtn'}) do
            w:RegisterEvent(1, name) w:RegisterEvent(11, name) w:RegisterEvent(4, name)
        end
    )");
    const auto heard = [](const std::string& what) { return LuaMgr::Instance()->Invoke<int>("heard", what); };
    using namespace std::chrono_literals;
    const Vec2i screen = Device::screenSize();
    // "pad" is a plain image and "okBtn" has a button component; the same steps have to give the
    // same events for both.
    for (const auto& [name, x] : {std::pair{"pad", 0.5f}, std::pair{"okBtn", 0.8f}}) {
        const std::string click = Format("event 1 {0}", name), twice = Format("event 11 {0}", name),
                          held = Format("event 4 {0}", name);
        Tap(x);
        EXPECT_EQ(heard(click), 0) << name << ": it waits for a second click";
        Advance(400ms);
        EXPECT_EQ(heard(click), 1) << name;
        Tap(x);
        Tap(x);
        Advance(400ms);
        EXPECT_EQ(heard(twice), 1) << name;
        EXPECT_EQ(heard(click), 1) << name << ": a double click is no click";

        const Vec2 at(screen.x * x, screen.y / 2.0f);
        // After 300 ms of holding there is no long press yet, and after 700 there is one, so the
        // threshold lies in between. The release is reported as a second event of the same type.
        EventSystem::PointerDown(-1, at);
        Advance(300ms);
        EXPECT_EQ(heard(held), 0) << name;
        Advance(400ms);
        EXPECT_EQ(heard(held), 1) << name << ": its begin";
        EventSystem::PointerUp(-1, at);
        Advance(400ms);
        EXPECT_EQ(heard(held), 2) << name << ": its end";
        // A press of 100 ms is too short. The long wait afterwards shows that the release also
        // stopped the timer, since otherwise it would still go off.
        EventSystem::PointerDown(-1, at);
        Advance(100ms);
        EventSystem::PointerUp(-1, at);
        Advance(1000ms);
        EXPECT_EQ(heard(held), 2) << name << ": released in time";
    }
}

TEST_F(UIWindowTest, ADragCancelledFromItsBeginHandlerLeavesTheWindowHearing) {
    Open("Drags");
    Run(R"(
        local w = UI.tables.Drags.window
        w:RegisterEvent(8, 'item') w:RegisterEvent(9, 'item') w:RegisterEvent(1, 'okBtn')
        UI.onEvent = function(t, record) if record.eventType == 8 then t.window:CancelDragDrop('item') end end
    )");
    Drag(0.2f, 0.3f);
    // The begin is the last thing noted, so after the cancel the release at 0.3 did not count as a
    // drop.
    Run("assert(UI.calls[#UI.calls] == 'event 8 item', UI.calls[#UI.calls])");
    Advance(600.0);  // past the click suppression after a drag
    Tap(0.8f);
    Run("assert(UI.calls[#UI.calls] == 'event 1 okBtn', UI.calls[#UI.calls])");
    Run("UI.onEvent = nil");
}

TEST_F(UIWindowTest, DestroyingAnElementForgetsTheNamesAndRegistrationsOfItsDescendants) {
    Open();
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    for (int round = 0; round < 2; ++round) {
        // Registered again on the new copy, the button must take it: a stale bit would skip the listener.
        Run("local w = UI.tables.Hello.window w:AddNewChildNow('Hello', 'Item', 'item') w:RegisterEvent(1, "
            "'item/btn') w:SetActive('item', true)");
        Advance(1);  // the new button takes taps once its canvas has gathered it
        Tap(0.65f);
        Run("assert(UI.calls[#UI.calls] == 'event 1 item/btn', tostring(UI.calls[#UI.calls]))");
        // The list of calls is emptied as well, so that the second round cannot pass on the note
        // left by the first.
        Run("UI.tables.Hello.window:DestroyUIElement('item') UI.calls = {}");
        Advance(500.0);  // so that the next tap is not the second of a double click
        // The lookup of the nested name has to fail although the destroyed element was "item": the
        // names of what lies below it are forgotten with it.
        EXPECT_EQ(window->FindChildUI("item/btn"), nullptr) << round;
    }
}

TEST_F(UIWindowTest, AWindowDestroyedFromItsDragHandlersGoesQuietly) {
    struct Case {
        int type;
        const char* name;
        float x;
    };
    // The three plain drag events are tried on the pad and the two of the drag and drop on the
    // item. x is where each widget stands, and the finger moves 0.15 of the width to the right.
    for (const Case& c : {Case{5, "pad", 0.5f}, Case{6, "pad", 0.5f}, Case{7, "pad", 0.5f}, Case{8, "item", 0.2f},
                          Case{9, "item", 0.2f}}) {
        // Both counts come before the window is opened, so they also catch a proxy that was left
        // in the tree when the window went away in the middle of a drag.
        const size_t bundles = ResMgr::cachedBundleCount();
        const int nodes = CountNodes(UIMgr::uiRoot());
        Open("Drags");
        Run(
            Format("UI.gone = 0 UI.tables.Drags.window:RegisterEvent({0}, '{1}') "
                   "UI.onEvent = function(t, record) if record.eventType == {0} then "
                   "UI.gone = UI.gone + 1 UIMgr.DestroyUI(t.window.uiName) end end",
                   c.type, c.name));
        Drag(c.x, c.x + 0.15f);
        Advance(2);
        EXPECT_EQ(UIMgr::GetUI("Drags"), nullptr) << c.type;
        Run("assert(UI.gone == 1, UI.gone)");
        EXPECT_THAT(Fails("return UI.tables.Drags.window:CancelDragDrop('item')"), testing::HasSubstr("UIBehaviour"));
        EXPECT_THAT(Fails("return UI.lastRecord.eventType"), testing::HasSubstr("UIEventHandler"));
        // The same gesture once more over the empty place: a drag that was still held would find
        // its window gone.
        Drag(c.x, c.x + 0.15f);
        Advance(2);
        EXPECT_EQ(CountNodes(UIMgr::uiRoot()), nodes) << c.type << ": no proxy is left behind";
        EXPECT_EQ(ResMgr::cachedBundleCount(), bundles) << c.type;
        Run("UI.onEvent = nil UI.lastRecord = nil");
    }
}

TEST_F(UIWindowTest, AWindowAnswersItsOwnActiveStateAndItsWidgetsUnderTheSameNames) {
    Open();
    // Without a name the calls speak of the window itself, with one of a widget. IsActive('title')
    // turns false when the window is hidden, although the title was not touched, and true again
    // when the window returns.
    Run(R"(
        local w = UI.tables.Hello.window
        assert(w:IsActive() and w:IsActiveSelf() and w:IsActiveInHierarchy(), "the shown window")
        w:SetActive('panel', false)
        assert(not w:IsActive('panel') and not w:IsActiveSelf('panel') and w:IsActive('title'), "its widgets")
        w:SetActive(false)
        assert(not w:IsActive() and not w:IsActiveInHierarchy() and not w:IsActive('title'), "the hidden window")
        w:SetActive(true)
        assert(w:IsActive() and w:IsActive('title'), "shown again")
    )");
}

TEST_F(UIWindowTest, ADynamicChildLandsWhereItsTemplatePlacedItWithinItsParent) {
    Open();
    UIBehaviour* window = UIMgr::GetUI("Hello");
    ASSERT_NE(window, nullptr);
    RectTransform* panel = window->FindChildUI("okBtn")->rectTransform();
    // The parent is given a size and an offset that are not the template's, so a badge placed
    // against the screen or the window would land elsewhere.
    panel->SetSizeDelta({300, 200});
    panel->SetAnchoredPosition({-50, 40});
    // Now, on the next frame, and taken from one parent to another: always 30 right of and 20 below the corner.
    Run("local w = UI.tables.Hello.window w:AddNewChildNow('okBtn', 'Badge', 'now')");
    int made = 0;
    window->AddNewChild(panel->node(), "Badge", "later", [&](Node*) { ++made; });
    Advance(2);
    ASSERT_EQ(made, 1);
    EXPECT_FALSE(window->FindChildUI("now")->activeSelf()) << "hidden until Lua has set it up";
    // The name "now" is taken already, so no second badge is made under it: the existing one is
    // moved to the toggle, and its place has to be worked out against the new parent.
    window->AddNewChild(window->FindChildUI("toggle"), "Badge", "now", [&](Node*) { ++made; });
    for (const char* name : {"now", "later"}) {
        RectTransform* badge = window->FindChildUI(name)->rectTransform();
        EXPECT_EQ(badge->anchoredPosition(), Vec2(30, -20)) << name;
        // World corners run from the lower left clockwise, so [1] is the upper left corner, and
        // the mean of [0] and [2] is the centre.
        const Vec3 corner = badge->node()->parent()->rectTransform()->GetWorldCorners()[1];
        const Vec3 centre = (badge->GetWorldCorners()[0] + badge->GetWorldCorners()[2]) * 0.5f;
        const Vec3 scale = badge->lossyScale();
        // Dividing by the scale turns the world distance back into the template's units, whatever
        // the canvas scales by.
        EXPECT_NEAR((centre.x - corner.x) / scale.x, 30, 1e-3) << name;
        EXPECT_NEAR((centre.y - corner.y) / scale.y, -20, 1e-3) << name;
    }
    EXPECT_EQ(window->FindChildUI("now")->parent(), window->FindChildUI("toggle"));
}

TEST_F(UIWindowTest, AWidgetMadeInAFrameTakesTheTapOfTheNextFrame) {
    Open();
    // Made by Lua in the next frame's updates.
    Node::Create("later")->AddComponent<RunOnce>()->code =
        "local w = UI.tables.Hello.window w:AddNewChildNow('Hello', 'Item', 'item') w:RegisterEvent(1, 'item/btn') "
        "w:SetActive('item', true)";
    // Setting the code runs nothing yet; the child appears with the component's update in the next
    // frame.
    EXPECT_EQ(UIMgr::GetUI("Hello")->FindChildUI("item"), nullptr);
    const Vec2i screen = Device::screenSize();
    const Vec2 at(screen.x * 0.65f, screen.y / 2.0f);
    Advance(1);
    ASSERT_NE(UIMgr::GetUI("Hello")->FindChildUI("item/btn"), nullptr);
    // The press comes right after the frame that made the button, with no spare frame between
    // them.
    Input::PointerDown(-1, at);
    Advance(1);
    Input::PointerUp(-1, at);
    Advance(1);
    Run("assert(UI.calls[#UI.calls] == 'event 1 item/btn', tostring(UI.calls[#UI.calls]))");
}

TEST_F(UIWindowTest, AWindowDestroyedByItsOwnOrderSubscriberAsksForNoMaskAndItsNameIsWritable) {
    Open("MaskA");
    Open("Hello");
    // The window is shown already, and showing it again reports its order. The subscriber destroys
    // it at that moment, while ShowUI still has steps to do, among them the mask of its row.
    Run("local w = UI.tables.MaskA.window "
        "w.onOrderUpdated = function() UIMgr.DestroyUI('MaskA') end "
        "UIMgr.ShowUI('MaskA', false, -1, -1)");
    Advance(2);
    EXPECT_EQ(UIMgr::GetUI("MaskA"), nullptr);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "no mask request from the destroyed window";

    Run("local w = UI.tables.Hello.window w.uiName = 'Renamed' assert(w.uiName == 'Renamed', w.uiName)");
}

TEST_F(UIWindowTest, TheCachedTemplateOfADynamicChildIsNoWidgetOfTheWindow) {
    Open();
    UIBehaviour* window = UIMgr::GetUI("Hello");
    // The first child of this kind makes the window load and keep the template. The copy is called
    // Item1, so a hit for "Item" could be nothing but the template.
    Node* first = window->AddNewChildNow(window->FindChildUI("panel"), "Item", "Item1");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(window->HasChildUI("Item")) << "the template's root is not found by its name";
    // Showing the children must not bring up the cached template either, which the loop checks by
    // name.
    Run("UI.tables.Hello.window:ShowChilds('Hello')");
    for (const Node* child : window->node()->children()) EXPECT_NE(child->name(), "Item");
    // A copy may carry the template's own name; its tag and parent then tell the two apart.
    Node* named = window->AddNewChildNow(window->FindChildUI("panel"), "Item", "Item");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->tag(), "DynamicUI") << "a copy, not the template";
    EXPECT_EQ(named->parent(), window->FindChildUI("panel"));
    EXPECT_FALSE(window->AddNewChildNow(window->FindChildUI("panel"), "Item", "Item2")->activeSelf())
        << "later copies start hidden";
}

TEST_F(UIWindowTest, SetParentBelowItselfOrItsOwnChildIsLoggedAndChangesNothing) {
    Open();
    UIBehaviour* window = UIMgr::GetUI("Hello");
    Node* panel = window->FindChildUI("panel");
    Node* above = panel->parent();
    // Either move would make the tree a ring in which the panel is its own ancestor, and a walk
    // through it would not end.
    Run("local w = UI.tables.Hello.window w:SetParent('panel', 'panel/a') w:SetParent('panel', 'panel')");
    // The colon between the two names in these messages is the full-width character, so an
    // ordinary colon typed in its place would not match.
    ExpectErrors({"SetParent error, ui[Hello：panel] cannot go below itself or its own child panel/a",
                  "SetParent error, ui[Hello：panel] cannot go below itself or its own child panel"});
    EXPECT_EQ(panel->parent(), above);
}

}  // namespace
}  // namespace stage
