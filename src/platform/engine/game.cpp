/*
 * Runs a game from options to exit status, setting the data folder first because Begin may already
 * read from it.
 */
#include "platform/engine/game.h"

#include "platform/engine/device.h"
#include "platform/engine/engine.h"
#include "platform/util/console.h"
#include "platform/util/error.h"

namespace stage {

int Play(Game& game, const PlayerOptions& options) {
    if (options.data) Device::SetDataFolder(*options.data);
    Engine::Start(options.engineOptions());
    try {
        game.Begin();
    } catch (const std::exception& failure) {
        Console::Err(failure.what());
        // No frame has run, and Run's closing Shutdown is skipped too.
        return 1;
    }
    Engine::Run(options.frames);
    return Engine::exitStatus();
}

}  // namespace stage
