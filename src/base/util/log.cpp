/*
 * Sets the log level, then writes one line under it.
 */
#include "base/util/log.h"

namespace stage {

void Log::Init() {
    logLevel = Loglevels::Information;
    Info("Debug--->False");
}

}  // namespace stage
