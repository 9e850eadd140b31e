#pragma once

#include "core/log/logcat.h"

namespace stage {

/// The logging entry of everything outside the core framework: the very operations of `Logcat`, plus the level that
/// the client runs with.
class Log : public Logcat {
public:
    /// Sets the level to `Information` and says so with "Debug--->False". From then on `Dbg` writes nothing.
    static void Init();
};

}  // namespace stage
