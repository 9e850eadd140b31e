#pragma once

#include "core/util/singleton.h"
#include "platform/engine/routine.h"

namespace stage {

/// The shared routine host: any code may start a routine here that outlives its caller. The host's node is made by
/// the first RunRoutine or KillRoutine and survives scene loads. Main thread only.
class RoutineUtility : public SingletonBehaviour<RoutineUtility> {
public:
    /// The ready-made waits. A wait is a plain value, so every routine that yields one shares it.
    static constexpr EndOfFrame endOfFrameWait{};
    static constexpr FixedStep fixedStepWait{};
    /// Scaled game time.
    static constexpr WaitSeconds oneSecondWait{1.0};
    static constexpr WaitSeconds halfSecondWait{0.5};

    /// Runs the routine's first step at once, inside this call, up to its first wait.
    static RoutineHandle RunRoutine(Routine routine);
    /// Its later steps never run. A routine that has ended, or an empty handle, is left alone.
    static void KillRoutine(RoutineHandle routine);
};

}  // namespace stage
