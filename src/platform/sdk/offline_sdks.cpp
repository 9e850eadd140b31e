// The vendor libraries of this build: offline stand-ins that start and report as the real ones do on a device with
// no account and no network.
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/completions.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/social_sdk.h"
#include "platform/util/console.h"
#include "platform/util/json.h"

namespace stage {

namespace {

class OfflineAnalyticsSdk final : public AnalyticsSdk {
public:
    ~OfflineAnalyticsSdk() override {
        std::lock_guard lock(_mutex);
        // Destroying a std::thread that is still joinable ends the program, so each worker is
        // joined before the vector goes.
        for (auto& worker : _workers) worker.join();
    }

    void CheckAndFixDependenciesAsync(Continuation continuation) override {
        std::lock_guard lock(_mutex);
        // The PendingWork is made on the calling thread while the lambda is built, so it exists
        // before the worker starts, and it is held until the lambda is destroyed after the
        // continuation.
        _workers.emplace_back([continuation = std::move(continuation), pending = PendingWork()] {
            continuation(DependencyStatus::Available);
        });
    }

    void DefaultInstance() override {}

private:
    std::mutex _mutex;
    std::vector<std::thread> _workers;
};

class OfflineAttributionSdk final : public AttributionSdk {
public:
    void setIsDebug(bool isDebug) override { _isDebug = isDebug; }

    void initSDK(const std::string& devKey, const std::string&, Receiver* receiver) override {
        _devKey = devKey;
        // Not owned. A later initSDK replaces both the key and the receiver.
        _receiver = receiver;
    }

    void startSDK() override {
        if (!_receiver) return;
        Completions::Post([this, receiver = _receiver] {
            // The report runs later than startSDK, so the receiver may have been stopped or
            // replaced meanwhile. The captured pointer is compared before it is used, and a report
            // for a former receiver is dropped.
            if (_receiver != receiver) return;
            if (_devKey.empty()) {
                receiver->onConversionDataFail("no developer key");
            } else {
                receiver->onConversionDataSuccess(R"({"af_status":"Organic","is_first_launch":true})");
            }
        });
    }

    void Stop(Receiver* receiver) override {
        // A Stop from a former receiver leaves the present one registered.
        if (_receiver == receiver) _receiver = nullptr;
    }

    void AFLog(std::string_view label, std::string_view text) override {
        if (_isDebug) Console::Info(std::string("[attribution] ") + std::string(label) + ": " + std::string(text));
    }

private:
    bool _isDebug = false;
    std::string _devKey;
    Receiver* _receiver = nullptr;
};

class OfflineSocialSdk final : public SocialSdk {
public:
    void Init(InitDelegate onInitComplete) override {
        Completions::Post([this, onInitComplete = std::move(onInitComplete)] {
            // Set before the delegate runs, so that a delegate asking IsInitialized gets true.
            // Until this completion runs the answer is false.
            _isInitialized = true;
            if (onInitComplete) onInitComplete();
        });
    }
    bool IsInitialized() const override { return _isInitialized; }
    std::optional<std::string> CurrentAccessToken() const override { return std::nullopt; }

private:
    bool _isInitialized = false;
};

}  // namespace

AnalyticsSdk& AnalyticsSdk::Get() {
    // Built on the first call and destroyed at program exit, which is when its workers are joined.
    static OfflineAnalyticsSdk sdk;
    return sdk;
}

AttributionSdk& AttributionSdk::Get() {
    static OfflineAttributionSdk sdk;
    return sdk;
}

SocialSdk& SocialSdk::Get() {
    static OfflineSocialSdk sdk;
    return sdk;
}

std::map<std::string, std::string> AttributionSdk::CallbackStringToDictionary(std::string_view data) {
    std::map<std::string, std::string> map;
    try {
        const Json json = Json::Parse(data);
        if (!json.IsObject()) return map;
        // Texts go in bare and other values as their JSON:
        // {"af_status":"Organic","is_first_launch":true} gives Organic and true, both as strings.
        for (const auto& [key, value] : json.AsObject()) map[key] = value.IsString() ? value.AsString() : value.Dump();
    } catch (const JsonError&) {
        map.clear();
    }
    return map;
}

}  // namespace stage
