#pragma once

#include <functional>
#include <optional>
#include <string>

namespace stage {

/// The social platform's client library. The offline one initialises in the next frame, with nobody logged in.
class SocialSdk {
public:
    using InitDelegate = std::function<void()>;

    virtual ~SocialSdk() = default;

    /// `onInitComplete` runs on the main thread once the library is ready.
    virtual void Init(InitDelegate onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    /// The current access token; nothing when no one is logged in.
    virtual std::optional<std::string> CurrentAccessToken() const = 0;

    static SocialSdk& Get();
};

}  // namespace stage
