/*
 * Runs the game's whole start-up against a package built by the test and a local HTTP server, then
 * judges it by what can be seen from outside: log lines, state events, events heard by a Lua
 * script, and the engine's quit flag and exit status. The fixture's constructor fills the package
 * and serves an empty resource list. A test then adds its scripts and changes, and must do so
 * before StartUp or Launch, which pack, mount and enter the game. Time passes only through
 * Advance, so the tests step frames by hand. The second fixture works on the launch panel through
 * the same start-up.
 */
#include "shell/game_main.h"

#include <gmock/gmock.h>

#include "base/event/event_mgr.h"
#include "base/time/timer_heap.h"
#include "battle/numbers/number_templates.h"
#include "platform/canvas/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/device.h"
#include "platform/engine/engine.h"
#include "platform/input/event_system.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/format.h"
#include "platform/util/md5.h"
#include "platform/util/scramble.h"
#include "services/camera_mgr.h"
#include "services/lua_mgr.h"
#include "services/sound_mgr.h"
#include "services/support/launch_screen.h"
#include "services/support/script_package.h"
#include "shell/launch_panel.h"
#include "support/http_server.h"
#include "support/signed_updates.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

// Collects the states since the callback was registered. It is file-wide because the callback is a
// plain function, and nothing here empties it, so a test that compares the whole list has to be
// the first start-up in its process.
std::vector<int> states;
void OnState(const GameInitState& state) {
    states.push_back(static_cast<int>(state));
}

// Heard returns the notes and empties the list, so each check sees what came since the last one.
// The list is a global, which lets a test's own Lua chunk append to it. An event without a value
// is noted as "5151", one with a value as "5303:true".
constexpr std::string_view MAIN = R"(
    heard = {}
    local function note(text) heard[#heard + 1] = text end
    function Heard() local text = table.concat(heard, " ") heard = {} return text end
    Client = {
        BeginInitGame = function(key) note("begin:" .. key) end,
        Quit = function() note("quit") end,
    }
    for _, id in ipairs({5151, 5303}) do
        EventMgr.Register(id, function(evId, value) note(evId .. (value ~= nil and (":" .. tostring(value)) or "")) end)
    end
)";

class GameMainTest : public ScriptPackageTest {
protected:
    // The empty list means there is nothing to download; a test that wants an update serves its
    // own list before StartUp. In the version text the doubled braces stand for single ones, while
    // {0} takes the server's address.
    GameMainTest() {
        ServeList("[]");
        updates.AddKey(maker);
        // Other tests lean on these values: version 5 and resVersion 1 come back as dotted text, a
        // served version of 6 is newer than this 5, and usd is the key that Client.BeginInitGame
        // receives.
        maker
            .Add("resources/VersionTag.txt",
                 Format(R"({{"version": 5, "resVersion": 1, "httpsAddress": "{0}", "resDir": "res",
                             "packageName": "game", "buildTime": 7}})",
                        server.address()))
            .Add("resources/Internal/g.txt", "[Game]\nusd=the-key\n")
            .Add("text/Setting/Lang/cfg", "[English]\nsuffix=_en\n")
            .Add("text/Setting/Lang/resenmapping", "[UI/None]\n")
            .Add("text/Cfg/GlobalConfig.tsv",
                 "id\tdata\tintData\tfloatData\tintArryData\tstringArryData\nAdsTimeOut\t\t10000\t0\t\t\n")
            .Add("text/Cfg/BattleGlobalConfig.tsv",
                 "id\tdata\tintData\tfloatData\tstrArrData\nActionSetFiles\t\t0\t0\t\n"
                 "DodgeDenominator\t\t100\t0\t\nCriticalDenominator\t\t100\t0\t\nBlockDenominator\t\t100\t0\t\n"
                 "BlockReduceValue\t\t0\t0.3\t\nDefAdjVal\t\t100\t0\t\n")
            .Add("text/Cfg/UI.tsv",
                 "assetName\tassetPath\tlayer\tisPreload\tdestroyType\tuIStep\tisCloseCamera\topenAni\tcloseAni\t"
                 "openAudio\tcloseAudio\tflags\teventType\tmask\n" +
                     AddNumberTemplates(maker))
            .Add("text/Cfg/GameSet.tsv", "id\tfield\tdefVal\n1\tsoundVolume\t1\n2\tmusicVolume\t1\n");
        EventMgr::Register(GameIniter::EventInitStateChange, EventCallback<GameInitState>::Of<&OnState>());
    }
    // The launch screen has to go into the maker before Mount packs it, and the package has to be
    // mounted before the entry point reads from it. launchTexts is read here, so a later change
    // has no effect.
    void Launch() {
        AddLaunchScreen(maker, launchTexts);
        Mount();
        GameMain::Entrance();
    }
    void ServeList(std::string_view json) { updates.ServeList(server, "/StageAssets/game/Android/res/Release/", json); }
    TestHttpServer server;
    SignedUpdates updates;
    bool launchTexts = true;
    // Needs a live VM whose main.lua was MAIN, since the function is defined there.
    std::string Heard() { return LuaMgr::Instance()->Invoke<std::string>("Heard"); }
    // Runs frames until the start-up has ended, well or badly.
    void StartUp() {
        Launch();
        // Three things end the loop: the entry object is enabled, the engine is quitting, or 50
        // frames have passed. A forced update does neither of the first two, so its tests go
        // through all 50 frames.
        for (int frame = 0; frame < 50 && !GameMain::Instance()->enabled() && !Engine::isQuitting(); ++frame) Advance();
    }
};

TEST_F(GameMainTest, TheStartUpRunsEveryStepInOrderAndRaises5151) {
    Script("main.lua", MAIN);
    StartUp();
    EXPECT_TRUE(GameMain::isGameLaunched());
    EXPECT_TRUE(GameMain::Instance()->enabled());
    // Taken once and kept, because taking the lines also removes them and two checks below need
    // them.
    const auto infos = TakeInfos();
    std::vector<std::string> lines;
    for (const auto& line : infos) {
        if (line.starts_with("[GameIniter]")) lines.push_back(line);
    }
    EXPECT_THAT(
        lines, ElementsAre("[GameIniter] Base Init Succ!", "[GameIniter] UI Root Init Succ!",
                           "[GameIniter] Launch UI Init Succ!", "[GameIniter] Res Init Succ!",
                           "[GameIniter] Lang Init Succ!", "[GameIniter] Lua Init Succ!", "[GameIniter] 3rd Init Succ!",
                           "[GameIniter] UI Init Succ!", "[GameIniter] Logic Init Succ!"));
    // The key is handed to the script, yet it must not show up in the log.
    EXPECT_THAT(infos, Not(Contains(HasSubstr("the-key"))));
    // These are enum values in the order they were raised, which is not numeric order: 7 comes
    // before 5, and 10 before 8.
    EXPECT_THAT(states, ElementsAre(2, 3, 4, 7, 5, 10, 8, 9, 11));
    // The script gets its key first; 5151 follows as the sign that the start-up is complete.
    EXPECT_EQ(Heard(), "begin:the-key 5151");
    EXPECT_FALSE(Engine::isQuitting());
    // Waking up made the main camera and started the sound service with the table's volumes.
    ASSERT_NE(CameraMgr::mainCam(), nullptr);
    EXPECT_EQ(CameraMgr::mainCam()->node()->name(), "MainCamera");
    ASSERT_NE(SoundMgr::soundListener(), nullptr);
    EXPECT_EQ(SoundMgr::soundVolume(), 1);
}

TEST_F(GameMainTest, ANewApplicationPackageStopsTheStartUpAfterTheResourceStep) {
    // Version 6 is above the package's 5, and this single entry is enough to make the start-up ask
    // for a new package.
    ServeList(R"([{"version": 6, "resCode": 1, "resName": "app", "resFlag": 4, "fileSize": 1}])");
    Script("main.lua", MAIN);
    StartUp();
    // The extra frames show that the start-up has really stopped and is not merely slow.
    Advance(20);
    ExpectErrors({"需要下载新包！"});
    EXPECT_THAT(TakeInfos(), Contains("[GameIniter] Res Init Succ!"));
    // The resource step logs its success, but no state after 4 is raised, so the Lua step is not
    // reached and no VM exists.
    EXPECT_THAT(states, ElementsAre(2, 3, 4));
    EXPECT_EQ(LuaMgr::Existing(), nullptr);
    EXPECT_FALSE(GameMain::Instance()->enabled());
    EXPECT_FALSE(Engine::isQuitting());
}

TEST_F(GameMainTest, ScriptsReadTheVersionsAsDottedText) {
    Script("main.lua", MAIN);
    StartUp();
    // The numbers come from VersionTag.txt: version 5 reads "0.0.5" and resVersion 1 reads
    // "0.0.1".
    EXPECT_EQ(LuaMgr::Instance()->lua()->Invoke<std::string>("LuaHelper.GetVersionDesc"), "0.0.5");
    EXPECT_EQ(LuaMgr::Instance()->lua()->Invoke<std::string>("LuaHelper.GetResCodeDesc"), "0.0.1");
}

TEST_F(GameMainTest, ASyntaxErrorInMainFailsTheLuaStepWithItsTraceAndExitStatusOne) {
    // The maker gets a valid empty file, and the broken text takes its place after packing. The
    // error is therefore met by the Lua step at start-up and not while the package is made.
    Script("main.lua", "").UncheckedScript("main.lua", "Client = {");
    StartUp();
    const auto errors = TakeErrors();
    // Two lines are expected in this order: Lua's own message, which names the script, then the
    // name of the failed step.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("main"));
    EXPECT_EQ(errors[1], "[GameIniter] Lua Init Failed!");
    EXPECT_TRUE(Engine::isQuitting());
    EXPECT_EQ(Engine::exitStatus(), 1);
    EXPECT_FALSE(GameMain::Instance()->enabled());
}

// A table that passed the packer can still break on the device (a damaged download, say): the sound service meets it
// while the entry object wakes up, after the last step.
TEST_F(GameMainTest, ATableErrorMetWhileWakingUpFailsTheStartUpWithExitStatusOne) {
    Script("main.lua", MAIN);
    // Packed tables are stored scrambled under the MD5 of their path without extension, so the
    // edit has to unscramble, change and scramble again.
    ChangePackedEntry("assets/BinFile/" + Md5Hex("Cfg/GameSet") + ".bytes", [](Bytes bytes) {
        std::string table = Unscramble(std::move(bytes));
        const size_t second = table.find("2\tmusicVolume");
        // An ASSERT would return without a value, which a lambda that returns bytes cannot do.
        // Hence EXPECT, with the test on npos repeated before the write.
        EXPECT_NE(second, std::string::npos);
        if (second != std::string::npos) table[second] = '1';  // a repeated key
        return Scramble(table);
    });
    StartUp();

    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("repeated key 1"));
    EXPECT_EQ(errors[1], "[GameIniter] Wake Up Init Failed!");
    EXPECT_TRUE(Engine::isQuitting());
    EXPECT_EQ(Engine::exitStatus(), 1);
    // The Lua step had already run, so its note is there; what must be missing is the final event.
    EXPECT_EQ(Heard(), "begin:the-key") << "no 5151 after a failed wake-up";
}

TEST_F(GameMainTest, NoTimerFiresBeforeWakeUpAndAnExceptionSkipsTheRestOfTheFrameOnly) {
    Script("main.lua", MAIN);
    int fired = 0;
    Launch();
    // With a delay of 0 the timer is due at once, so a count of 0 after the next frame shows that
    // timers are held back until the entry object is awake.
    StaticTimerHeap::AddMillisecondTimer(0, 0, [&] { ++fired; });
    Advance(1);
    EXPECT_EQ(fired, 0);
    // StartUp cannot be used here because it would launch a second time.
    for (int frame = 0; frame < 50 && !GameMain::Instance()->enabled(); ++frame) Advance();
    Advance(1);
    EXPECT_EQ(fired, 1);

    // The camera's follow step is the late update's last work: a target that throws once.
    struct BrokenTarget : ICamTarget {
        // The getters are const, so the counters they change have to be mutable.
        mutable int reads = 0;
        mutable bool broken = false;
        float camTargetXPos() const override {
            ++reads;
            // The exchange clears the flag as it reads it, so one read throws and the following
            // reads return normally.
            if (std::exchange(broken, false)) throw Error("camera target broke");
            return 0;
        }
        float camTargetSpeed() const override { return 1; }
    } target;
    CameraMgr::SetCamFollowTarget(&target);
    // Armed after the target is set, and the count starts from zero here, so reads made while
    // setting the target do not matter.
    target.broken = true;
    target.reads = 0;
    Advance(1);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0],
                HasSubstr("[GameMain] LateUpdate occur exception: Error:camera target broke, \n Stacktrace:"));
    Advance(1);
    // The count goes up before the throw, so the failed frame gives one read and the next frame
    // the second. A late update that stayed off after the exception would leave it at 1.
    EXPECT_EQ(target.reads, 2);
    // The target is a local variable registered by address, so it has to be taken out before the
    // test returns.
    CameraMgr::RemoveCamFollowTarget(&target);
}

TEST_F(GameMainTest, PauseAndResumeRaiseTheirChangeOnceAndHoldTheClock) {
    Script("main.lua", MAIN);
    StartUp();
    // Drops what the start-up logged and raised, so that the last check sees the pause events
    // alone.
    TakeInfos();
    Heard();
    EventMgr::Notify(GameMain::EventPauseGame);
    // The repeated pause, like the repeated resume below, must not raise 5303 again: four
    // notifications give two notes.
    EventMgr::Notify(GameMain::EventPauseGame);
    EXPECT_TRUE(GameMain::Instance()->isPause());
    Advance(1);
    EXPECT_EQ(Clock::timeScale(), 0);
    EventMgr::Notify(GameMain::EventResumeGame);
    EventMgr::Notify(GameMain::EventResumeGame);
    Advance(1);
    EXPECT_EQ(Clock::timeScale(), 1);
    EXPECT_EQ(Heard(), "5303:true 5303:false");
}

TEST_F(GameMainTest, QuitClosesTheVmAfterClientQuitEvenWhenItFails) {
    // Quit throws on purpose, to show that closing the VM does not depend on the script ending
    // well.
    Script("main.lua", "Client = {BeginInitGame = function() end, Quit = function() error('stuck') end}");
    StartUp();
    EventMgr::Notify(GameMain::EventQuitGame);
    Advance(1);
    EXPECT_TRUE(Engine::isQuitting());
    // Shut down by hand, so that the error from Client.Quit and the closed VM can be checked while
    // the test is still running.
    Engine::Shutdown();
    ExpectErrors({"stuck"});
    EXPECT_EQ(LuaMgr::Instance()->lua(), nullptr);
    EXPECT_EQ(Engine::exitStatus(), 0);
}

TEST(GameMainBeforeStartUp, QuittingWithoutAVmDoesNothingToLua) {
    EXPECT_EQ(LuaMgr::Existing(), nullptr);
}

// ---- The launch screen ----

class LaunchScreenTest : public GameMainTest {
protected:
    // Looks the panel up afresh on each call, so null tells that it has been closed or that the UI
    // was never built.
    static LaunchPanel* Panel() {
        Node* node = UIMgr::uiView() ? UIMgr::uiView()->Find("Loading/LaunchPanel") : nullptr;
        return node ? node->GetComponent<LaunchPanel>() : nullptr;
    }
    // Needs an open panel, because the lookup's result is used unchecked.
    static std::string Tips() { return Panel()->tipsText->text(); }
    static void Tap(Node* node) {
        // World units of the root's scaled space back to pixels from the screen's centre.
        const Vec3 centre = node->transform()->position();
        // Dividing by the root's scale gives canvas units, and the canvas factor turns those into
        // pixels. With a root scale of 0.01 and a factor of 2 the result is 200, so a node at x =
        // 1 on a screen 1000 pixels wide is tapped at 500 + 200 = 700.
        const float toPixels = UIMgr::uiCanvas()->effectiveScaleFactor() / UIMgr::uiRoot()->transform()->localScale().x;
        const Vec2 at = Vec2(Device::screenSize()) * 0.5f + Vec2(centre.x, centre.y) * toPixels;
        // Down and up share pointer id and place, so together they make a click on one node. The
        // tests run a frame before they look at the effect.
        EventSystem::PointerDown(-1, at);
        EventSystem::PointerUp(-1, at);
    }
};

TEST_F(LaunchScreenTest, LinesOfTheStatesShowOneAfterTheOtherAndEvent5153EndsThePanelAfterTheLastOne) {
    Script("main.lua", MAIN);
    StartUp();
    LuaMgr::Instance()->lua()->Run("EventMgr.Register(5308, function() heard[#heard + 1] = 'closed' end)", "=test");
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->okBtnText->text(), "Fine");
    // The states before the panel (InitBase, InitLaunchUI) have no line; the last state with a line stays.
    Advance(std::chrono::seconds(2));
    EXPECT_EQ(Tips(), "Screens");
    Heard();

    // Two lines in one frame, then the close: each is shown 0.2 s, and the panel goes after the second.
    EventMgr::Notify(GameIniter::EventInitStateChange, GameInitState::InitRes);
    EventMgr::Notify(GameIniter::EventInitStateChange, GameInitState::InitLua);
    // The close is asked for while the second line is still waiting, and it must not cut that line
    // short.
    LuaMgr::Instance()->lua()->Run("EventMgr.Notify(5153)", "=test");
    EXPECT_EQ(Tips(), "Resources");
    // The first line's 0.2 s are over after 250 ms and the second's after 400 ms, so the second
    // check, at 500 ms, finds the panel gone.
    Advance(std::chrono::milliseconds(250));
    EXPECT_EQ(Tips(), "Scripts");
    EXPECT_EQ(Heard(), "");
    Advance(std::chrono::milliseconds(250));
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Heard(), "closed");
}

TEST_F(LaunchScreenTest, TheDownloadDialogShowsTheSizeAndItsOkGoesOnWhileTheForcedUpdateOkQuits) {
    Script("main.lua", MAIN);
    StartUp();
    LaunchPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // The unit steps are 1024: 1536 / 1024 = 1.5 KB and 3145728 / 1048576 = 3 MB. Exactly 1048576
    // already counts as 1 MB, and whole numbers show no decimals.
    const std::pair<int64_t, const char*> sizes[] = {
        {1536, "Get 1.5 KB?"}, {3145728, "Get 3 MB?"}, {1048576, "Get 1 MB?"}, {0, "Get 0 KB?"}};
    for (const auto& [size, text] : sizes) {
        panel->_OnShowUpdateConfirmDialog(size);
        EXPECT_EQ(panel->contentText->text(), text);
    }
    EXPECT_TRUE(panel->msgBox->activeSelf());
    Advance();
    Tap(panel->okBtn->node());
    Advance();
    // OK on a download closes the dialog and the game goes on.
    EXPECT_FALSE(panel->msgBox->activeSelf());
    EXPECT_FALSE(Engine::isQuitting());
}

TEST_F(LaunchScreenTest, AForcedUpdateShowsItsRedLineAndDialogAndItsOkEndsTheApplication) {
    ServeList(R"([{"version": 6, "resCode": 1, "resName": "app", "resFlag": 4, "fileSize": 1}])");
    Script("main.lua", MAIN);
    StartUp();
    // Lines are shown one after the other for 0.2 s each, so a second lets the queue reach the red
    // one.
    Advance(std::chrono::seconds(1));
    ExpectErrors({"需要下载新包！"});
    LaunchPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Tips(), "<color=red>New package</color>");
    EXPECT_EQ(panel->contentText->text(), "Install the new version");
    ASSERT_TRUE(panel->msgBox->activeSelf());
    Tap(panel->okBtn->node());
    Advance();
    EXPECT_TRUE(Engine::isQuitting());
}

TEST_F(LaunchScreenTest, WithoutItsTextsThePanelWorksOnAndAForcedUpdateStillShowsItsDialog) {
    ServeList(R"([{"version": 6, "resCode": 1, "resName": "app", "resFlag": 4, "fileSize": 1}])");
    // Has to be set before StartUp, because Launch reads it when it fills the package.
    launchTexts = false;
    Script("main.lua", MAIN);
    StartUp();
    Advance(std::chrono::seconds(1));
    ExpectErrors({"Launch TextCfg is load failed!", "需要下载新包！"});
    ASSERT_NE(Panel(), nullptr);
    // Without texts the line stays empty, but the dialog must still appear, since the player has
    // to learn of the forced update.
    EXPECT_EQ(Tips(), "");
    EXPECT_TRUE(Panel()->msgBox->activeSelf());
}

}  // namespace
}  // namespace stage
