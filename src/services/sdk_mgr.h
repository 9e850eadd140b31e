#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/sdk/attribution_sdk.h"

namespace stage {

/// The base of the vendor service managers: each starts its library when the engine first runs it, and only logs
/// what the library reports.
class SDKMgr : public Component {
public:
    /// Derived managers call it first.
    void Start() override {}
};

/// The analytics service. Its start goes on on a worker thread, which only logs.
class FirebaseMgr : public SDKMgr {
public:
    void Start() override;
};

/// The install-attribution service, started with the developer key of project.json ("sdk": {"attributionDevKey"}).
class AppFlyerMgr : public SDKMgr, private AttributionSdk::Receiver {
public:
    std::string appId;
    std::string uwpAppId;

    void Start() override;
    void OnDestroy() override;

private:
    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
};

/// The social platform. Its log line never shows the access token.
class FacebookMgr : public SDKMgr {
public:
    void Start() override;

private:
    static void _InitFBCallback();
};

}  // namespace stage
