#pragma once

#include <functional>
#include <memory>

namespace stage {

/// The analytics service's client library. The offline one, which is all this build has, finds its dependencies
/// available and starts at once.
class AnalyticsSdk {
public:
    enum class DependencyStatus { Available, UnavailableOther };
    using Continuation = std::function<void(DependencyStatus)>;

    virtual ~AnalyticsSdk() = default;

    /// Checks and fixes what the library needs, then calls `continuation` on a worker thread. A stepped run does not
    /// begin its next frame before the continuation has returned.
    virtual void CheckAndFixDependenciesAsync(Continuation continuation) = 0;
    /// Takes the default application instance, which starts the library. Safe on any thread.
    virtual void DefaultInstance() = 0;

    /// The library of this build.
    static AnalyticsSdk& Get();
};

}  // namespace stage
