#pragma once

namespace stage {

/// The device profile that the UI reads. The client has no low-end mode.
class GameSettings {
public:
    static bool IsLowDeviceLevel() { return false; }
};

}  // namespace stage
