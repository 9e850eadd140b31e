/*
 * Answers a request for a rewarded ad with timed events alone: ShowRewardedAds sets a timer that
 * raises them itself. Apart from that, Init fills one shared State with handlers that turn a
 * provider's report into a log line and, except for a failure, an event raised through the timer
 * heap. The accessors return references into that State, so running Init again changes what an
 * earlier caller's reference sees.
 */
#include "services/ads_mgr.h"

#include <memory>

#include "base/event/event_mgr.h"
#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "config/shell_cfgs.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

struct State {
    int timeOut = AdsMgr::DEFAULT_TIME_OUT;
    int adsCount = 0;
    int index = -1;
    std::vector<std::unique_ptr<AdsMgrBase>> adsMgrs;
    AdsMgrBase::OnAdOpeningDelegate onAdOpeningHandler;
    AdsMgrBase::OnAdClosedDelegate onAdClosedHandler;
    AdsMgrBase::OnAdFaildDelegate onAdFailedHandler;
    AdsMgrBase::OnAdRewardDeletegate onAdRewardHandler;
};

State& The() {
    return Immortal<State>();
}

void RaiseLater(int delay, int evId, int id) {
    StaticTimerHeap::AddMillisecondTimer(
        delay, 0, [evId](int adId) { EventMgr::Notify(evId, adId); }, id);
}

}  // namespace

void AdsMgr::Init() {
    State& state = The();
    state.onAdOpeningHandler = [](MainAdsType network, AdsType type, int id) {
        Log::Dbg<AdsMgr>("OnAdOpening：{0}.{1}-->id = {2}", network, type, id);
        RaiseLater(REPORT_DELAY, EventAdOpening, id);
    };
    state.onAdClosedHandler = [](MainAdsType network, AdsType type, int id) {
        Log::Dbg<AdsMgr>("OnAdClosed：{0}.{1}-->id = {2}", network, type, id);
        RaiseLater(REPORT_DELAY, EventAdClosed, id);
    };
    // A failure is only logged; no event tells the scripts of it.
    state.onAdFailedHandler = [](MainAdsType network, AdsType type, int id, const std::string& error) {
        Log::Dbg<AdsMgr>("OnAdFailed：{0}.{1}-->id = {2}, error = {3}", network, type, id, error);
    };
    state.onAdRewardHandler = [](MainAdsType network, AdsType type, int id, const std::string& rewardType, int amount) {
        Log::Dbg<AdsMgr>("OnAdReward：{0}.{1}-->id = {2}, rewardType = {3}, amount = {4}", network, type, id,
                         rewardType, amount);
        // Not sent through RaiseLater, which carries only an id: this event also takes the
        // reward's type and amount.
        StaticTimerHeap::AddMillisecondTimer(
            REPORT_DELAY, 0,
            [](int adId, const std::string& reward, int count) {
                EventMgr::Notify(EventAdReward, adId, reward, count);
            },
            id, rewardType, amount);
    };
    // Without the row the current value is kept, so a second Init does not go back to the default.
    if (const GlobalConfigCfg* row = GlobalConfigCfgMgr::GetById("AdsTimeOut")) state.timeOut = row->intData;
    state.index = -1;
    state.adsMgrs.clear();
    state.adsMgrs.reserve(3);
    // reserve makes room but adds no elements, so size(), and with it adsCount, is 0 here.
    state.adsCount = static_cast<int>(state.adsMgrs.size());
}

bool AdsMgr::ShowRewardedAds(int id) {
    // One timer raises all three events, which fixes their order: opening, reward, closed. The
    // handlers from Init are bypassed, so REPORT_DELAY is not added and the events come after 100
    // ms, not 110.
    StaticTimerHeap::AddMillisecondTimer(
        SHOW_DELAY, 0,
        [](int adId) {
            EventMgr::Notify(EventAdOpening, adId);
            EventMgr::Notify(EventAdReward, adId);
            EventMgr::Notify(EventAdClosed, adId);
        },
        id);
    return true;
}

int AdsMgr::timeOut() {
    return The().timeOut;
}

int AdsMgr::adsCount() {
    return The().adsCount;
}

const AdsMgrBase::OnAdOpeningDelegate& AdsMgr::OnAdOpeningHandler() {
    return The().onAdOpeningHandler;
}
const AdsMgrBase::OnAdClosedDelegate& AdsMgr::OnAdClosedHandler() {
    return The().onAdClosedHandler;
}
const AdsMgrBase::OnAdFaildDelegate& AdsMgr::OnAdFailedHandler() {
    return The().onAdFailedHandler;
}
const AdsMgrBase::OnAdRewardDeletegate& AdsMgr::OnAdRewardHandler() {
    return The().onAdRewardHandler;
}

}  // namespace stage
