#pragma once

#include <map>
#include <string>
#include <string_view>

namespace stage {

/// The install-attribution service's client library. The offline one has no server: once started it reports an
/// organic install to the receiver, on the main thread.
class AttributionSdk {
public:
    /// What the library reports; called on the main thread.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
        virtual void onConversionDataFail(const std::string& error) = 0;
        virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
        virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
    };

    virtual ~AttributionSdk() = default;

    virtual void setIsDebug(bool isDebug) = 0;
    /// The receiver must outlive the library's reports: `Stop` ends them.
    virtual void initSDK(const std::string& devKey, const std::string& appId, Receiver* receiver) = 0;
    virtual void startSDK() = 0;
    /// No report reaches the receiver after this.
    virtual void Stop(Receiver* receiver) = 0;

    /// The library's own log.
    virtual void AFLog(std::string_view label, std::string_view text) = 0;
    /// The library's reading of its JSON data as a flat map of texts; empty for what is not a JSON object.
    static std::map<std::string, std::string> CallbackStringToDictionary(std::string_view data);

    static AttributionSdk& Get();
};

}  // namespace stage
