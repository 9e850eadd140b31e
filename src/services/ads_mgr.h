#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/util/enum_names.h"

namespace stage {

/// The ad network of a provider's report.
enum class MainAdsType { Google, FaceBook, Chartboost };
STAGE_ENUM_NAMES(MainAdsType, Google, FaceBook, Chartboost);
enum class AdsType { None, Banner, Rewarded };
STAGE_ENUM_NAMES(AdsType, None, Banner, Rewarded);

/// The base of an ad provider: the forms of its four reports.
class AdsMgrBase {
public:
    using OnAdOpeningDelegate = std::function<void(MainAdsType, AdsType, int id)>;
    using OnAdClosedDelegate = std::function<void(MainAdsType, AdsType, int id)>;
    using OnAdFaildDelegate = std::function<void(MainAdsType, AdsType, int id, const std::string& error)>;
    using OnAdRewardDeletegate =
        std::function<void(MainAdsType, AdsType, int id, const std::string& rewardType, int amount)>;

    virtual ~AdsMgrBase() = default;
};

/// Rewarded ads for the scripts. No ad network is connected: showing an ad succeeds, and 100 ms of real time later
/// the ad is reported opened (5305), rewarded (5304) and closed (5306) with its id. Main thread only.
class AdsMgr {
public:
    /// Raised with the ad id after a rewarded ad is asked for: opening, reward, closed.
    static constexpr int EventAdReward = 5304, EventAdOpening = 5305, EventAdClosed = 5306;
    static constexpr int DEFAULT_TIME_OUT = 10000;
    static constexpr int SHOW_DELAY = 100;
    /// How long after a provider's report its event is raised.
    static constexpr int REPORT_DELAY = 10;

    /// Makes the provider callbacks and reads the global setting "AdsTimeOut" (milliseconds); without that row the
    /// time-out stays 10000.
    static void Init();
    /// Always true, at once.
    static bool ShowRewardedAds(int id);

    static int timeOut();
    static int adsCount();

    /// The provider callbacks; empty before Init.
    static const AdsMgrBase::OnAdOpeningDelegate& OnAdOpeningHandler();
    static const AdsMgrBase::OnAdClosedDelegate& OnAdClosedHandler();
    static const AdsMgrBase::OnAdFaildDelegate& OnAdFailedHandler();
    static const AdsMgrBase::OnAdRewardDeletegate& OnAdRewardHandler();
};

}  // namespace stage
