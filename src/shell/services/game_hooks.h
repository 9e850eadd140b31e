#pragma once

#include <functional>

#include "platform/engine/routine.h"

namespace stage {

/// Where the start-up joins the work of a subsystem that it cannot name, in the order the steps run.
enum class StartupWork {
    UIRoot,    // the base step's end: canvas, UI camera, event system, main view and layers
    LaunchUI,  // the launch screen; false when its template is missing, which fails the start-up
    UI,        // the UI step: the window manager with its animation, effect and atlas managers, floating numbers
    Managers,  // after "Client.BeginInitGame": materials, scenes, battle, entities, the player record
    WakeUp,    // the entry object's waking, between the cameras and the sound: damage rules, input, minimap
};

/// Work of later subsystems in the entry object's after-frame order, each with the frame's scaled delta time.
enum class FrameWork {
    Battle,  // after the server messages: the entities, then the battle's actors, action sets and effects
    UI,      // after the Lua tick: windows, UI animations and effects; the camera's follow step comes last
};

/// The entry object and the start-up sit above the subsystems that they drive; these hooks let those subsystems put
/// their work at its place. Join from a registration at static set-up; each place runs its work in the order joined.
/// Main thread only.
class GameHooks {
public:
    /// Returns false to fail the start-up.
    using Work = std::function<bool()>;
    using RoutineWork = std::function<Routine()>;
    using FrameUpdate = std::function<void(float dt)>;

    static void Join(StartupWork place, Work work);
    /// Work that runs over frames; each is run to its end in turn, after the place's plain work.
    static void JoinRoutine(StartupWork place, RoutineWork work);
    static void Join(FrameWork place, FrameUpdate work);

    /// Runs the place's plain work; false as soon as one fails.
    static bool Run(StartupWork place);
    /// Runs the place's plain work, then its routines; the result says whether all succeeded.
    static Routine RunWithRoutines(StartupWork place, bool* succeeded);
    static void Run(FrameWork place, float dt);
};

}  // namespace stage
