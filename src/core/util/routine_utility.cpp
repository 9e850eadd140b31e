/*
 * Forwards both calls to the shared host, which Instance() makes when none is alive.
 */
#include "core/util/routine_utility.h"

namespace stage {

RoutineHandle RoutineUtility::RunRoutine(Routine routine) {
    return Instance()->StartRoutine(std::move(routine));
}

void RoutineUtility::KillRoutine(RoutineHandle routine) {
    Instance()->StopRoutine(routine);
}

}  // namespace stage
