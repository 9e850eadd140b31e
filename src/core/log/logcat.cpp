#include "core/log/logcat.h"

namespace stage {
namespace {

std::atomic<Logcat::DebugSwitch> debugSwitch{nullptr};

}  // namespace

void Logcat::SetDebugSwitch(DebugSwitch isDebug) {
    debugSwitch.store(isDebug);
}

bool Logcat::_DbgPasses() {
    // The level comes first: at `Information` and above the settings asset is not touched.
    if (logLevel.load(std::memory_order_relaxed) >= Loglevels::Information) return false;
    const DebugSwitch isDebug = debugSwitch.load();
    return isDebug && isDebug();
}

}  // namespace stage
