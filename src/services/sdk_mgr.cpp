/*
 * Starts three vendor libraries from scene components and writes what they report to the log. Each
 * Start runs the base first and then hands its library a callback or receiver, through which the
 * outcome comes back. Only the attribution manager registers itself as an object, so only it has
 * to deregister when destroyed.
 */
#include "services/sdk_mgr.h"

#include "base/util/log.h"
#include "platform/engine/project_settings.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/social_sdk.h"

namespace stage {

STAGE_COMPONENT(FirebaseMgr);
STAGE_COMPONENT(AppFlyerMgr);
STAGE_COMPONENT(FacebookMgr);

void FirebaseMgr::Start() {
    SDKMgr::Start();
    // The default instance is asked for only after the check has reported Available; any other
    // status ends the start with a log line.
    AnalyticsSdk::Get().CheckAndFixDependenciesAsync([](AnalyticsSdk::DependencyStatus status) {
        if (status != AnalyticsSdk::DependencyStatus::Available) {
            Log::Info("Firebase init failed!");
            return;
        }
        AnalyticsSdk::Get().DefaultInstance();
        Log::Info("Firebase init success!");
    });
}

void AppFlyerMgr::Start() {
    SDKMgr::Start();
    std::string devKey;
    // A missing key, or one that is not a string, leaves devKey empty, and the library is started
    // all the same.
    if (const Json* key = ProjectSettings::sdk().Find("attributionDevKey"); key && key->IsString()) {
        devKey = key->AsString();
    }
    AttributionSdk& sdk = AttributionSdk::Get();
    sdk.setIsDebug(false);
    // appId is read here, so it must be set on the component before Start runs.
    sdk.initSDK(devKey, appId, this);
    sdk.startSDK();
}

void AppFlyerMgr::OnDestroy() {
    // The library has held this object as its receiver since Start, so the tie is cut before the
    // component is gone.
    AttributionSdk::Get().Stop(this);
}

void AppFlyerMgr::onConversionDataSuccess(const std::string& conversionData) {
    AttributionSdk::Get().AFLog("didReceiveConversionData", conversionData);
    AttributionSdk::CallbackStringToDictionary(conversionData);
}

void AppFlyerMgr::onConversionDataFail(const std::string& error) {
    AttributionSdk::Get().AFLog("didReceiveConversionDataWithError", error);
}

void AppFlyerMgr::onAppOpenAttribution(const std::string& attributionData) {
    AttributionSdk::Get().AFLog("onAppOpenAttribution", attributionData);
    AttributionSdk::CallbackStringToDictionary(attributionData);
}

void AppFlyerMgr::onAppOpenAttributionFailure(const std::string& error) {
    AttributionSdk::Get().AFLog("onAppOpenAttributionFailure", error);
}

void FacebookMgr::Start() {
    SDKMgr::Start();
    SocialSdk::Get().Init(&FacebookMgr::_InitFBCallback);
}

void FacebookMgr::_InitFBCallback() {
    const SocialSdk& sdk = SocialSdk::Get();
    // Tagged as the start-up, which adds this manager.
    Log::Dbg("[GameIniter] FB init complete--> {0} token = {1}", sdk.IsInitialized(),
             sdk.CurrentAccessToken() ? "(hidden)" : "NULL");
}

}  // namespace stage
