/*
 * Checks how AdsMgr turns a request for an ad into the events 5305, 5304 and 5306 about 100 ms
 * later, heard from C++ and from Lua, and how it takes its time-out from a config table. Time
 * passes only through Advance, whose frames drive the timers by way of a step the fixture adds.
 * Config rows must be added before Mount, and Mount must come before Init, which reads them.
 */
#include "services/ads_mgr.h"

#include <gmock/gmock.h>

#include "base/event/event_mgr.h"
#include "base/time/timer_heap.h"
#include "platform/engine/engine.h"
#include "services/lua_mgr.h"
#include "services/support/script_package.h"

namespace stage {
namespace {

using testing::ElementsAre;

class AdsMgrTest : public ScriptPackageTest {
protected:
    AdsMgrTest() {
        // The delayed events hang on this heap; without the step, advancing the clock would fire
        // none of them.
        Engine::AddStep(FrameStage::Input, [] { StaticTimerHeap::Update(); });
    }

    void GlobalConfig(std::string_view rows) {
        // A row must fill the columns in this order: "AdsTimeOut\t\t3000\t0\t\t" leaves data
        // empty, sets intData to 3000 and floatData to 0, and leaves both arrays empty.
        maker.Add("text/Cfg/GlobalConfig.tsv",
                  "id\tdata\tintData\tfloatData\tintArryData\tstringArryData\n" + std::string(rows));
    }
    void Listen() {
        // All three events share one handler that keeps the ad id alone, so one ad shows up as its
        // id three times.
        for (int evId : {5304, 5305, 5306}) {
            EventMgr::Register(evId, EventCallback<int>::Of<&AdsMgrTest::OnAd>(this));
        }
    }
    void OnAd(const int& id) { heard.push_back(id); }

    std::vector<int> heard;
};

TEST_F(AdsMgrTest, ARewardedAdIsOpenedRewardedAndClosedOneHundredMillisecondsLater) {
    GlobalConfig("AdsTimeOut\t\t3000\t0\t\t\n");
    Mount();
    AdsMgr::Init();
    EXPECT_EQ(AdsMgr::timeOut(), 3000);
    EXPECT_EQ(AdsMgr::adsCount(), 0);
    Listen();
    // Ad 7 is asked for at 0 ms and due at 100, ad 8 at 60 and due at 160. The checks at 60, 120
    // and 180 ms therefore find none, the first, and both.
    EXPECT_TRUE(AdsMgr::ShowRewardedAds(7));
    Advance(std::chrono::milliseconds(60));
    EXPECT_TRUE(AdsMgr::ShowRewardedAds(8));
    EXPECT_THAT(heard, ElementsAre());
    Advance(std::chrono::milliseconds(60));
    EXPECT_THAT(heard, ElementsAre(7, 7, 7));
    Advance(std::chrono::milliseconds(60));
    EXPECT_THAT(heard, ElementsAre(7, 7, 7, 8, 8, 8));
}

TEST_F(AdsMgrTest, WithoutTheTimeOutRowTheDefaultStaysAndTheTableSaysSo) {
    GlobalConfig("Other\t\t5\t0\t\t\n");
    Mount();
    AdsMgr::Init();
    EXPECT_EQ(AdsMgr::timeOut(), 10000);
    ExpectErrors({"List<GlobalConfigCfg> GetById Failed:G全局配置表.xlsx id AdsTimeOut"});
}

TEST_F(AdsMgrTest, ScriptsHearTheThreeEventsInOrder) {
    // Each entry joins the event number to the ad id, so the text shows the order of raising,
    // which is not the numeric one.
    Script("main.lua", R"(
        heard = {}
        for _, id in ipairs({5305, 5304, 5306}) do
            EventMgr.Register(id, function(evId, adId) heard[#heard + 1] = evId .. ":" .. adId end)
        end
        assert(AdsMgr.ShowRewardedAds(3) == true)
        function Heard() return table.concat(heard, " ") end
    )");
    StartLua();
    Advance(std::chrono::milliseconds(120));
    EXPECT_EQ(LuaMgr::Instance()->Invoke<std::string>("Heard"), "5305:3 5304:3 5306:3");
}

TEST_F(AdsMgrTest, AProvidersReportsAreLoggedAndRaisedTenMillisecondsLater) {
    GlobalConfig("AdsTimeOut\t\t3000\t0\t\t\n");
    Mount();
    Logcat::SetDebugSwitch([] { return true; });
    AdsMgr::Init();
    Listen();
    AdsMgr::OnAdOpeningHandler()(MainAdsType::Google, AdsType::Rewarded, 4);
    AdsMgr::OnAdFailedHandler()(MainAdsType::Chartboost, AdsType::Banner, 5, "no fill");
    EXPECT_THAT(TakeInfos(), ElementsAre("[AdsMgr] OnAdOpening：Google.Rewarded-->id = 4",
                                         "[AdsMgr] OnAdFailed：Chartboost.Banner-->id = 5, error = no fill"));
    Advance(1);
    // The failure of ad 5 raises none of the three events listened to.
    EXPECT_THAT(heard, ElementsAre(4));
}

}  // namespace
}  // namespace stage
