/*
 * Keeps lists of callbacks, one set per start-up place and one per frame place, and runs them in
 * the order joined. Plain start-up work runs first and can fail the place; its routines follow
 * only when all of it succeeded.
 */
#include "shell/services/game_hooks.h"

#include <array>
#include <vector>

#include "platform/util/immortal.h"

namespace stage {

namespace {

struct Hooks {
    struct Place {
        std::vector<GameHooks::Work> work;
        std::vector<GameHooks::RoutineWork> routines;
    };
    // Sized by the last enumerator: WakeUp is 4, so there are 5 slots. A place added after it
    // needs a new bound here, or its index runs past the array.
    std::array<Place, static_cast<size_t>(StartupWork::WakeUp) + 1> startup;
    std::array<std::vector<GameHooks::FrameUpdate>, static_cast<size_t>(FrameWork::UI) + 1> frame;
};

Hooks& The() {
    return Immortal<Hooks>();
}

}  // namespace

void GameHooks::Join(StartupWork place, Work work) {
    The().startup[static_cast<size_t>(place)].work.push_back(std::move(work));
}

void GameHooks::JoinRoutine(StartupWork place, RoutineWork work) {
    The().startup[static_cast<size_t>(place)].routines.push_back(std::move(work));
}

void GameHooks::Join(FrameWork place, FrameUpdate work) {
    The().frame[static_cast<size_t>(place)].push_back(std::move(work));
}

bool GameHooks::Run(StartupWork place) {
    for (const Work& work : The().startup[static_cast<size_t>(place)].work) {
        if (!work()) return false;
    }
    return true;
}

Routine GameHooks::RunWithRoutines(StartupWork place, bool* succeeded) {
    *succeeded = Run(place);
    if (!*succeeded) co_return;
    // The loop refers into the vector across frames, so nothing may join this place while its
    // routines run.
    for (const RoutineWork& work : The().startup[static_cast<size_t>(place)].routines) co_await work();
}

void GameHooks::Run(FrameWork place, float dt) {
    for (const FrameUpdate& work : The().frame[static_cast<size_t>(place)]) work(dt);
}

}  // namespace stage
